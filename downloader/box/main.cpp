// zdk-box: shows one of zdk's boxes. zdk becomes this program when a box
// must be shown, so that zdk itself starts without widgets.

#include "downloader/Application.h"

#include "platform/GraphicalSession.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxProgram.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const auto request = platform::boxRequest(arguments);
    if (!request) {
        std::fputs("zdk-box: only zdk starts this program\n", stderr);
        return 1;
    }
    // zdk has already printed the message: without a display the run still
    // ends with its own status.
    const auto application = platform::openGraphicalSession(argc, argv, QStringLiteral("ZDK"), request->exitStatus);
    applyApplicationNames();
    platform::MessageBox::show(request->message);
    return request->exitStatus;
}
