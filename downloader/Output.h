#pragma once

#include "downloader/Messages.h"

#include "platform/Message.h"
#include "platform/SessionLock.h"

#include <QString>
#include <memory>
#include <optional>

// The downloader's messages. Each is printed (the version and the help to
// standard output, the rest to standard error) and, in a graphical session,
// also becomes a box that the run leaves to be shown as its last act.
namespace output {

platform::Message versionBox();
platform::Message helpBox();
platform::Message warningBox();

// A box that waits to be shown, with the lock that makes it the only error box.
struct PendingBox
{
    platform::Message message;
    std::unique_ptr<platform::SessionLock> lock;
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

// Shows the box and ends the process with exitStatus. Returns only when the
// box cannot be shown, after saying why on standard error.
void showBoxAndEnd(const PendingBox &box, int exitStatus, const char *programName);

} // namespace output
