#pragma once

#include "downloader/Messages.h"

#include "core/desktop/Message.h"
#include "core/desktop/SessionLock.h"

#include <memory>
#include <optional>
#include <string>

// The downloader's messages. Each is printed (the version and the help to
// standard output, the rest to standard error) and, in a graphical session,
// also becomes a box that the run leaves to be shown as its last act.
namespace output {

// The application title: the title of the error box and the name every
// printed failure starts with.
inline constexpr const char *kTitle = "ZDK";

core::Message versionBox();
core::Message helpBox();
core::Message warningBox();

// A box that waits to be shown, with the lock that makes it the only error box.
struct PendingBox
{
    core::Message message;
    std::unique_ptr<core::SessionLock> lock;
};

std::optional<PendingBox> showVersion();
std::optional<PendingBox> showHelp();
std::optional<PendingBox> showWarning();
// The message and, on a line of its own, its cause go to standard error; the
// message alone also to the platform's standard error box (stop icon,
// application title, the message with a full stop). At most one such box is
// open per display of the user's session: while one waits for its answer, a
// further failure is only printed, so that a station that stays down fills no
// screen with boxes and leaves no downloaders waiting.
std::optional<PendingBox> showFailure(const Failure &failure);
// The same message and cause on standard error, and no box.
void printFailure(const Failure &failure);

// Shows the box and ends the process with exitStatus: the process becomes
// the box program, zdk-box, which lies beside it. Returns only when the box
// cannot be shown, after saying why on standard error.
void showBoxAndEnd(const PendingBox &box, int exitStatus, const char *programName);

} // namespace output
