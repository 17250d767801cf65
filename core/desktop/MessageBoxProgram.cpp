#include "core/desktop/MessageBoxProgram.h"

#include "core/text/Unicode.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace core {

namespace {

constexpr std::string_view kStop = "stop";
constexpr std::string_view kInformation = "information";

} // namespace

std::string becomeMessageBox(const std::string &boxProgram, const std::string &programName, const Message &message,
                             int exitStatus)
{
    std::string words[] = {programName, std::string(message.icon == MessageIcon::Stop ? kStop : kInformation),
                           message.title, message.text, std::to_string(exitStatus)};
    char *arguments[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), words[4].data(),
                         nullptr};
    std::fflush(nullptr);
    ::execv(boxProgram.c_str(), arguments);
    return boxProgram + ": " + unicode::readUtf8(std::strerror(errno));
}

std::optional<BoxRequest> boxRequest(const std::vector<std::string> &arguments)
{
    if (arguments.size() != 5 || (arguments[1] != kStop && arguments[1] != kInformation))
        return std::nullopt;
    const std::string &number = arguments[4];
    int status = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), status);
    if (error != std::errc() || end != number.data() + number.size() || number.empty())
        return std::nullopt;
    return BoxRequest{{arguments[1] == kStop ? MessageIcon::Stop : MessageIcon::Information, arguments[2], arguments[3]},
                      status};
}

} // namespace core
