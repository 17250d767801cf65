#pragma once

#include "platform/Message.h"

namespace platform {

// Modal message boxes with one OK button. In a graphical session they are real
// dialogs; without one (no QApplication) the text goes to standard error.
class MessageBox
{
public:
    static void show(const Message &message);
};

} // namespace platform
