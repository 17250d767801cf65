#pragma once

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
// The platform's standard error box: stop icon, application title, the
// message with a full stop.
void showError(const QString &message);

} // namespace output
