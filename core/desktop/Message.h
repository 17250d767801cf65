#pragma once

#include <string>
#include <string_view>

namespace core {

enum class MessageIcon { Stop, Information };

// What a message box shows: its icon, title and text.
struct Message
{
    MessageIcon icon;
    std::string title;
    std::string text;
};

// The text the standard error box shows for an error message: the message
// with a full stop added when it has none.
std::string errorBoxText(std::string_view message);

// A display to show boxes on: DISPLAY or WAYLAND_DISPLAY is set.
bool graphicalSession();

} // namespace core
