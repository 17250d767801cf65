#include "viewer/MainWindow.h"

#include "platform/HandlerGuard.h"
#include "platform/windowtext/WindowPublisher.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The web view shares its graphics context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ovzdusak2"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ovzdusak2"));
    // The tray icon outlives hidden windows and closed boxes; the program
    // ends when the main window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    int status = 0;
    const bool ran = platform::runGuarded([&] {
        MainWindow window;
        QObject::connect(&window, &MainWindow::closed, &application, &QApplication::quit);
        // Records arrive as the new text of the window's edit "Pocasi"; no
        // other control is offered, so no other program can change the settings.
        platform::WindowPublisher publisher;
        publisher.addWindow(&window, {window.recordEdit()});
        window.show();
        status = QApplication::exec();
    });
    return ran ? status : 1;
}
