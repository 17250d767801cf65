#include "viewer/ApplicationSetup.h"
#include "viewer/MainWindow.h"

#include "platform/GraphicalSession.h"
#include "platform/HandlerGuard.h"
#include "platform/SessionEnd.h"
#include "platform/StockTexts.h"
#include "platform/windowtext/WindowPublisher.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The web view shares its graphics context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const auto application = platform::openGraphicalSession(argc, argv, QStringLiteral("Ovzdušák2"));
    platform::installCzechStockTexts();
    configureApplication();

    int status = 0;
    const bool ran = platform::runGuarded([&] {
        MainWindow window;
        QObject::connect(&window, &MainWindow::closed, application.get(), &QApplication::quit);
        // Logout, termination signals and the session manager close the window as "Konec" does.
        platform::SessionEnd sessionEnd;
        QObject::connect(&sessionEnd, &platform::SessionEnd::requested, &window, &MainWindow::closeForSessionEnd);
        // Records arrive as the new text of the window's edit "Pocasi".
        platform::WindowPublisher publisher;
        publisher.addWindow(&window);
        window.show();
        status = QApplication::exec();
        if (!window.savedAtClose())
            status = 1;
    });
    return ran ? status : 1;
}
