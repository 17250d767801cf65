// ovzdusak2-web: the page view of ovzdusak2 in a process of its own. The
// program starts it when its page can be seen and ends it when it cannot; it
// shows the page in a window the program embeds and is told over a private
// channel (a socket pair's end, handed down as an open descriptor) what to load.
//
// Usage (by ovzdusak2 only): ovzdusak2-web --channel=DESCRIPTOR [--software]
#include "platform/web/engine/EngineSetup.h"
#include "platform/web/helper/PageServer.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QtMessageHandler g_passOn = nullptr;

// The program maps this window inside its own before the page shows it; Qt
// takes that for a mistake of its own and says so at every start.
void dropTheEmbeddingNotice(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("setNetWmStateOnUnmappedWindow() called on mapped window")))
        return;
    g_passOn(type, context, text);
}

} // namespace

int main(int argc, char *argv[])
{
    g_passOn = qInstallMessageHandler(dropTheEmbeddingNotice);
    int channel = -1;
    bool software = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--channel=", 10) == 0)
            channel = std::atoi(argv[i] + 10);
        software = software || std::strcmp(argv[i], "--software") == 0;
    }
    struct stat socket {};
    if (channel < 0 || ::fstat(channel, &socket) != 0 || !S_ISSOCK(socket.st_mode)) {
        std::fputs("ovzdusak2-web: started by ovzdusak2 only (no channel)\n", stderr);
        return 2;
    }
    ::fcntl(channel, F_SETFD, FD_CLOEXEC);
    platform::prepareWebEngine(software);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ovzdusak2"));
    QApplication::setQuitOnLastWindowClosed(false);
    platform::PageServer server(channel);
    return QApplication::exec();
}
