// A weather station on 127.0.0.1 for the demo and the tests: records for the
// downloader, details and forecast pages, and a webcam.
#include "tools/demo-station/StationServer.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // The webcam is drawn with fonts, which need a GUI application; a server
    // has no use for a display, so it never asks for one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("demo-station"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A weather station for 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on, 0 for any free one."),
                                        QStringLiteral("N"), QStringLiteral("8642"));
    parser.addOption(portOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "demo-station: bad port %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    StationServer server;
    if (!server.listen(quint16(port))) {
        std::fprintf(stderr, "demo-station: cannot listen on 127.0.0.1:%u: %s\n", port,
                     qPrintable(server.errorString()));
        return 1;
    }
    // Whoever started us with port 0 reads the real one from this line.
    std::printf("listening on http://127.0.0.1:%u/\n", unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}
