#include "viewer/program/ApplicationSetup.h"
#include "viewer/window/MainWindow.h"

#include "platform/GraphicalSession.h"
#include "platform/HandlerGuard.h"
#include "platform/ProgramLayout.h"
#include "platform/SessionEnd.h"
#include "platform/StockTexts.h"
#include "platform/web/WebBrowser.h"
#include "platform/web/WebRendering.h"
#include "platform/windowtext/WindowPublisher.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    platform::WebRendering::choose();
    platform::WebBrowser::prepareBeforeApplication();
    const auto application = platform::openGraphicalSession(argc, argv, QStringLiteral("Ovzdušák2"));
    platform::WebRendering::forgetInEnvironment();
    platform::installCzechStockTexts();
    configureApplication();

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Ovzdušák2: aktuální počasí vybrané stanice."));
    options.addHelpOption();
    const QCommandLineOption minimized(QStringLiteral("minimized"),
                                       QStringLiteral("Spustit minimalizovaně do oznamovací oblasti."));
    options.addOption(minimized);
    options.process(*application);

    // An installed program gives the user a copy of its lists and settings
    // first; a failure is shown and the program goes on without them.
    platform::runGuarded([] { platform::ProgramLayout::current().seedUserFiles(); });

    int status = 0;
    const bool ran = platform::runGuarded([&] {
        MainWindow window;
        if (options.isSet(minimized))
            window.minimizeAtStart();
        QObject::connect(&window, &MainWindow::closed, application.get(), &QApplication::quit);
        // Logout, termination signals and the session manager close the window as "Konec" does.
        platform::SessionEnd sessionEnd;
        QObject::connect(&sessionEnd, &platform::SessionEnd::requested, &window, &MainWindow::closeForSessionEnd);
        // Records arrive as the new text of the window's edit "Pocasi"; no
        // other control is offered, so no other program can change the settings.
        platform::WindowPublisher publisher;
        publisher.addWindow(&window, {window.recordEdit()});
        window.show();
        status = QApplication::exec();
        if (!window.savedAtClose())
            status = 1;
    });
    return ran ? status : 1;
}
