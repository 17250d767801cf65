// zdk-box: shows one of zdk's boxes. zdk becomes this program when a box
// must be shown, so that zdk itself starts without widgets.

#include "downloader/Application.h"

#include "platform/MessageBox.h"
#include "platform/MessageBoxProgram.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    applyApplicationNames();
    const auto request = platform::boxRequest(QCoreApplication::arguments());
    if (!request) {
        std::fputs("zdk-box: only zdk starts this program\n", stderr);
        return 1;
    }
    platform::MessageBox::show(request->message);
    return request->exitStatus;
}
