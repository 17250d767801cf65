#include "platform/web/engine/EngineSetup.h"

#include "platform/web/engine/ProgramPageHandler.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace platform {

void prepareWebEngine(bool softwareDrawing)
{
    registerProgramPageScheme();
    if (!softwareDrawing) {
        // The web view shares its graphics context with the window.
        if (!QCoreApplication::instance())
            QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return;
    }
    // Both halves: a window without OpenGL whose web view still asked for it
    // would crash at its first paint. The window's half is only in time
    // before the application exists.
    if (!QCoreApplication::instance())
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace platform
