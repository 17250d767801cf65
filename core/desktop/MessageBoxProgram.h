#pragma once

#include "core/desktop/Message.h"

#include <optional>
#include <string>
#include <vector>

namespace core {

// A message box for a program that loads no widgets of its own: the box
// program shows it. The process becomes the box program, so that the box
// belongs to it for the window system, for its caller and for any lock it
// holds, and then ends with the exit status it would have ended with.
//
// Returns only when the box program cannot be started, with the reason.
// programName becomes the box program's name, as the window system sees it.
std::string becomeMessageBox(const std::string &boxProgram, const std::string &programName, const Message &message,
                             int exitStatus);

// What the box program is to show, and the exit status it ends with.
struct BoxRequest
{
    Message message;
    int exitStatus = 0;
};

// The box program's side: its arguments (the program's name first) as
// becomeMessageBox gives them; nothing for any others.
std::optional<BoxRequest> boxRequest(const std::vector<std::string> &arguments);

} // namespace core
