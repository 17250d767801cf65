#pragma once

#include <QString>

namespace platform {

enum class MessageIcon { Stop, Information };

// What a message box shows: its icon, title and text.
struct Message
{
    MessageIcon icon;
    QString title;
    QString text;
};

} // namespace platform
