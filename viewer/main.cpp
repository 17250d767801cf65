#include "viewer/ApplicationSetup.h"
#include "viewer/MainWindow.h"

#include "platform/HandlerGuard.h"
#include "platform/windowtext/WindowPublisher.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The web view shares its graphics context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    configureApplication();

    int status = 0;
    const bool ran = platform::runGuarded([&] {
        MainWindow window;
        QObject::connect(&window, &MainWindow::closed, &application, &QApplication::quit);
        // Records arrive as the new text of the window's edit "Pocasi".
        platform::WindowPublisher publisher;
        publisher.addWindow(&window);
        window.show();
        status = QApplication::exec();
    });
    return ran ? status : 1;
}
