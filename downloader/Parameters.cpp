#include "downloader/Parameters.h"

#include "core/text/Unicode.h"

Parameters::Parameters(const std::vector<std::string> &arguments)
{
    for (const std::string &argument : arguments) {
        if (!argument.empty())
            m_list.push_back(argument);
    }
}

const std::string &Parameters::word(int number) const
{
    static const std::string none;
    return number >= 1 && number <= count() ? m_list[std::size_t(number - 1)] : none;
}

std::string Parameters::at(int number) const
{
    return core::unicode::readUtf8(word(number));
}

std::string Parameters::fileName() const
{
    std::string name = word(3);
    for (int number = 4; number <= 7; ++number) {
        if (!word(number).empty())
            name += ' ' + word(number);
    }
    return name;
}

std::string Parameters::fileNameForDisplay() const
{
    return core::unicode::readUtf8(fileName());
}
