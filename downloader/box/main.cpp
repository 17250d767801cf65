// zdk-box: shows one of zdk's boxes. zdk becomes this program when a box
// must be shown, so that zdk itself starts without widgets.

#include "core/desktop/MessageBoxProgram.h"

#include "platform/GraphicalSession.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    const auto request = core::boxRequest(std::vector<std::string>(argv, argv + argc));
    if (!request) {
        std::fputs("zdk-box: only zdk starts this program\n", stderr);
        return 1;
    }
    // zdk has already printed the message: without a display the run still
    // ends with its own status.
    const auto application = platform::openGraphicalSession(argc, argv, QStringLiteral("ZDK"), request->exitStatus);
    // Only the name: a display name of its own would be appended to every
    // box's title, and the boxes carry exact titles.
    QCoreApplication::setApplicationName(QStringLiteral("ZDK"));
    const core::Message &message = request->message;
    platform::MessageBox::show({message.icon == core::MessageIcon::Stop ? platform::MessageIcon::Stop
                                                                         : platform::MessageIcon::Information,
                                QString::fromStdString(message.title), QString::fromStdString(message.text)});
    return request->exitStatus;
}
