#include "platform/web/WebRendering.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <unistd.h>

namespace platform {

namespace {

const char *const kGlIntegration = "QT_XCB_GL_INTEGRATION";
bool g_software = false;

bool hasGpuRenderNode(const QDir &folder)
{
    const QStringList nodes = folder.entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files);
    for (const QString &node : nodes) {
        if (::access(QFile::encodeName(folder.filePath(node)).constData(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

bool userChose()
{
    return qEnvironmentVariableIsSet(kGlIntegration) || qEnvironmentVariableIsSet("QT_QUICK_BACKEND")
        || qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
}

} // namespace

void WebRendering::choose(const QString &renderNodes)
{
    g_software = !userChose() && !hasGpuRenderNode(QDir(renderNodes));
    if (!g_software) {
        // The web view shares its graphics context with the window.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return;
    }
    // Both halves: a window without OpenGL whose web view still asked for it
    // would crash at its first paint.
    qputenv(kGlIntegration, "none");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void WebRendering::forgetInEnvironment()
{
    // Chosen only where the user had set nothing: the variable is ours.
    if (g_software)
        qunsetenv(kGlIntegration);
}

bool WebRendering::isSoftware()
{
    return g_software;
}

} // namespace platform
