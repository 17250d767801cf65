#include "core/weather/TextScan.h"

namespace core::weather {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

std::vector<std::string_view> splitAtBlanks(std::string_view text, std::size_t limit)
{
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (tokens.size() < limit) {
        while (at < text.size() && isBlank(text[at]))
            ++at;
        if (at == text.size())
            break;
        const std::size_t start = at;
        while (at < text.size() && !isBlank(text[at]))
            ++at;
        tokens.push_back(text.substr(start, at - start));
    }
    return tokens;
}

std::string_view firstLine(std::string_view text)
{
    const std::size_t end = text.find_first_of("\r\n");
    return end == std::string_view::npos ? text : text.substr(0, end);
}

std::string_view afterFirstLine(std::string_view text)
{
    std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos)
        return {};
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
        ++end;
    return text.substr(end + 1);
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<unsigned> digitsValue(std::string_view text, std::size_t most)
{
    if (text.empty() || text.size() > most)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + unsigned(c - '0');
    }
    return value;
}

} // namespace core::weather
