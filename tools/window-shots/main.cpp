// Pictures of the main window, compact mode and the About box as a user sees
// them, with a record from a weather station and its webcam. The colour
// scheme, the locale, the scale and the display (X11 or a weston compositor
// started by run-on-weston.sh) come from the environment, as for the program
// itself. With OVZ_SHOTS_WARNINGS set, also the warnings: the window with
// their line and page, and the tray's marked number at its sizes, for a
// station in Brno and the warnings of a stormy day served on 127.0.0.1.
//
// Usage: window-shots <station address, e.g. http://127.0.0.1:8642/> <picture name prefix>
#include "viewer/about/AboutDialog.h"
#include "viewer/program/ApplicationSetup.h"
#include "viewer/warnings/WarningsLine.h"
#include "viewer/window/MainWindow.h"

#include "platform/ProfileFile.h"
#include "platform/web/WebBrowser.h"
#include "platform/windowtext/WindowPublisher.h"
#include "platform/web/WebRendering.h"
#include "tests/core/warnings/WarningsTestSupport.h"
#include "tests/support/CompositorScreen.h"
#include "tests/support/TestHttpServer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return condition();
}

void settle(int ms)
{
    waitFor([] { return false; }, ms);
}

// The main window as the screen shows it, as the page in it is another
// process's window. Compact mode and the About box show no page: the program
// draws them itself (compact mode's frameless window gave no picture from the
// X screen here). On Wayland, where no client may read the screen, the
// compositor's own screenshot holds the windows with their frames: the main
// window and compact mode come from it.
enum class From { Screen, Widget };

bool onWayland()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

QPixmap screenPicture(QWidget *widget)
{
    if (!onWayland())
        return widget->screen()->grabWindow(widget->winId());
    const QImage screen = compositorScreen();
    return QPixmap::fromImage(screen.copy(shownOnCompositorScreen(screen)));
}

bool save(QWidget *widget, const QString &path, From from = From::Widget)
{
    const QPixmap picture = from == From::Screen ? screenPicture(widget) : widget->grab();
    if (picture.save(path))
        return true;
    std::fprintf(stderr, "window-shots: cannot save %s\n", qPrintable(path));
    return false;
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
}

// The tray's picture at the sizes panels ask for, enlarged twice, on a light
// and a dark panel.
QImage trayPictures(const QIcon &icon)
{
    const int sizes[] = {16, 22, 32, 48, 64};
    const int cell = 2 * 64 + 8;
    QImage picture(5 * cell, 2 * cell, QImage::Format_ARGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, picture.width(), cell, QColor(0xef, 0xf0, 0xf1));
    painter.fillRect(0, cell, picture.width(), cell, QColor(0x23, 0x26, 0x29));
    for (int i = 0; i < 5; ++i) {
        const QImage pixels = icon.pixmap(QSize(sizes[i], sizes[i])).toImage().scaled(2 * sizes[i], 2 * sizes[i]);
        const int margin = (cell - pixels.width()) / 2;
        for (const int top : {0, cell})
            painter.drawImage(i * cell + margin, top + margin, pixels);
    }
    return picture;
}

bool copyDownloader(const QString &folder)
{
    for (const char *name : {"zdk", "zdk-box", "zdk-weather.so"}) {
        const QString copy = folder + u'/' + QLatin1String(name);
        if (!QFile::copy(QCoreApplication::applicationDirPath() + u'/' + QLatin1String(name), copy))
            return false;
        QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner);
    }
    return true;
}

// A downloader of its own, which asks a server here for the warnings.
int warningsShots(const QByteArray &station, const QString &prefix)
{
    TestHttpServer server;
    server.route(QStringLiteral("/vystrahy.xml"), 200, filledFixture(QStringLiteral("storm-day.xml"), wholeSecondNow()),
                 "application/xml");
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("Data"));
    if (!copyDownloader(folder.path())) {
        std::fprintf(stderr, "window-shots: cannot copy the downloader\n");
        return 1;
    }
    writeFile(folder.filePath(QStringLiteral("zdk.ini")),
              "[Main]\nProgram=Ovzdušák2\nWarningsAddress=" + server.url(QStringLiteral("/vystrahy.xml")).toUtf8()
                  + "\n");
    writeFile(folder.filePath(QStringLiteral("Data/tpl.ini")),
              "[Main]\n1N=Brno-Kohoutovice\n1C=" + station + "zaznam/kohoutovice\n1P=49.1939,16.5307\n");
    writeFile(folder.filePath(QStringLiteral("Data/pwc.ini")), "[Main]\n1N=Výstrahy\n1C=ovzdusak2:vystrahy\n");
    writeFile(platform::settingsFilePath(),
              "[ZiskDat]\nZDK=" + QFile::encodeName(folder.filePath(QStringLiteral("zdk")))
                  + "\n[Obecne]\nStartOvz=1\n");
    QDir::setCurrent(folder.path());

    int status = 0;
    MainWindow window;
    platform::WindowPublisher publisher;
    publisher.addWindow(&window, {window.recordEdit()});
    window.resize(window.width(), window.height() + 120);
    window.show();
    auto *webView = window.findChild<platform::WebBrowser *>(QStringLiteral("webView"));
    bool pageLoaded = false;
    QObject::connect(webView, &platform::WebBrowser::loadFinished, [&pageLoaded](bool ok) { pageLoaded = ok; });
    auto *tray = window.findChild<QSystemTrayIcon *>(QStringLiteral("trayIcon"));
    auto *line = window.findChild<WarningsLine *>(QStringLiteral("warningsLine"));
    // Once the warnings have come, a click on their line shows their page.
    const bool shown = waitFor(
        [&] { return tray->toolTip().startsWith(QStringLiteral("Ovzdušák Brno")) && line->isVisible(); }, 30000);
    if (shown) {
        pageLoaded = false;
        QTest::mouseClick(line, Qt::LeftButton);
    }
    if (!shown || !waitFor([&] { return pageLoaded; }, 30000)) {
        std::fprintf(stderr, "window-shots: no record, warnings or page from %s and %s\n", station.constData(),
                     qPrintable(server.url(QStringLiteral("/vystrahy.xml"))));
        status = 1;
    }
    settle(1500);
    if (!save(&window, prefix + QStringLiteral("warnings-window.png"), From::Screen))
        status = 1;
    if (!trayPictures(tray->icon()).save(prefix + QStringLiteral("warnings-tray.png")))
        status = 1;
    window.close();
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    platform::WebRendering::choose();
    platform::WebBrowser::prepareBeforeApplication();
    QApplication application(argc, argv);
    platform::WebRendering::forgetInEnvironment();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: window-shots <station address> <picture name prefix>\n");
        return 2;
    }
    const QByteArray station = arguments[1].toUtf8();
    const QString prefix = QDir::current().absoluteFilePath(arguments[2]);
    configureApplication();

    // A program folder of its own: the lists, and settings that use the real downloader.
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("Data"));
    writeFile(folder.filePath(QStringLiteral("Data/tpl.ini")), "[Main]\n1N=Sněžka\n1C=" + station + "zaznam/snezka\n");
    writeFile(folder.filePath(QStringLiteral("Data/pwc.ini")),
              "[Main]\n1N=Webkamera Sněžka\n1C=" + station + "webcam.png\n1T=W\n");
    const QString settings = platform::settingsFilePath();
    writeFile(settings,
              "[ZiskDat]\nZDK=" + QFile::encodeName(QCoreApplication::applicationDirPath()) + "/zdk\n"
                  + "[Obecne]\nStartOvz=0\n");
    QDir::setCurrent(folder.path());

    int status = 0;
    {
        MainWindow window;
        platform::WindowPublisher publisher;
        publisher.addWindow(&window, {window.recordEdit()});
        window.show();
        auto *webView = window.findChild<platform::WebBrowser *>(QStringLiteral("webView"));
        bool pageLoaded = false;
        QObject::connect(webView, &platform::WebBrowser::loadFinished, [&pageLoaded](bool ok) { pageLoaded = ok; });
        auto *tray = window.findChild<QSystemTrayIcon *>(QStringLiteral("trayIcon"));
        if (!waitFor([&] { return tray->toolTip().startsWith(QStringLiteral("Ovzdušák Sněžka")) && pageLoaded; },
                     30000)) {
            std::fprintf(stderr, "window-shots: no record or no page from %s\n", station.constData());
            status = 1;
        }
        // The clock in the status bar comes with the next tick.
        settle(1500);
        if (!save(&window, prefix + QStringLiteral("main-window.png"), From::Screen))
            status = 1;

        window.findChild<QAction *>(QStringLiteral("compactModeAction"))->trigger();
        settle(1000);
        if (!save(&window, prefix + QStringLiteral("compact-mode.png"), onWayland() ? From::Screen : From::Widget))
            status = 1;
        window.findChild<QAction *>(QStringLiteral("compactModeAction"))->trigger();

        auto *about = window.findChild<AboutDialog *>(QStringLiteral("aboutDialog"));
        about->show();
        settle(500);
        if (!save(about, prefix + QStringLiteral("about-box.png")))
            status = 1;
        about->hide();
        window.close();
    }
    if (qEnvironmentVariableIsSet("OVZ_SHOTS_WARNINGS") && warningsShots(station, prefix) != 0)
        status = 1;
    QFile::remove(settings);
    return status;
}
