#pragma once

#include "downloader/Messages.h"

#include "platform/MessageBox.h"

#include <QString>

// The downloader's messages. Each is printed (the version and the help to
// standard output, the rest to standard error) and, when widgets can be had,
// also shown as its box.
namespace output {

platform::Message versionBox();
platform::Message helpBox();
platform::Message warningBox();

void showVersion();
void showHelp();
void showWarning();
// The message and, on a line of its own, its cause go to standard error; the
// message alone also to the platform's standard error box (stop icon,
// application title, the message with a full stop). At most one such box is
// open per display of the user's session: while one waits for its answer, a
// further failure is only printed, so that a station that stays down fills no
// screen with boxes and leaves no downloaders waiting.
void showFailure(const Failure &failure);

} // namespace output
