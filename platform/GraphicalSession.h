#pragma once

#include <QApplication>
#include <memory>

namespace platform {

// Exit status of a program that found no display server to show its windows on.
constexpr int kNoGraphicalSessionStatus = 2;

// The application object, connected to the desktop's display server (X11 or
// Wayland). Without a reachable one Qt would abort inside the constructor with
// a hint about reinstalling; instead the process ends here with a message in
// Czech on standard error, naming the program, and the given status.
std::unique_ptr<QApplication> openGraphicalSession(int &argc, char **argv, const QString &program,
                                                   int noSessionStatus = kNoGraphicalSessionStatus);

} // namespace platform
