#include "platform/web/WebRendering.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
        // A web view in this process shares its graphics context with the window.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return;
    }
    // The window's half; the web view's half (Qt Quick's software drawing)
    // comes with the view, in the helper or the module (EngineSetup).
    qputenv(kGlIntegration, "none");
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
