#include "core/desktop/Message.h"

#include <cstdlib>

namespace core {

std::string errorBoxText(std::string_view message)
{
    if (message.empty() || message.back() == '.')
        return std::string(message);
    return std::string(message) + '.';
}

bool graphicalSession()
{
    const auto isSet = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value;
    };
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

} // namespace core
