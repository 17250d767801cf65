// Pictures of the main window, compact mode and the About box as a user sees
// them, with a record from a weather station and its webcam. The colour
// scheme, the locale, the scale and the display (X11 or a weston compositor
// started by run-on-weston.sh) come from the environment, as for the program
// itself.
//
// Usage: window-shots <station address, e.g. http://127.0.0.1:8642/> <picture name prefix>
#include "viewer/about/AboutDialog.h"
#include "viewer/program/ApplicationSetup.h"
#include "viewer/window/MainWindow.h"

#include "platform/ProfileFile.h"
#include "platform/web/WebBrowser.h"
#include "platform/windowtext/WindowPublisher.h"
#include "platform/web/WebRendering.h"
#include "tests/support/CompositorScreen.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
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
    QFile::remove(settings);
    return status;
}
