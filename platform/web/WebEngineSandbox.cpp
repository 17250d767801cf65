#include "platform/web/WebEngineSandbox.h"

#include <QList>
#include <unistd.h>

namespace platform {

std::optional<QString> webEngineRefusal(bool superuser, bool sandboxDisabled, const QByteArray &chromiumFlags)
{
    if (!superuser || sandboxDisabled || chromiumFlags.split(' ').contains("--no-sandbox"))
        return std::nullopt;
    return QStringLiteral("Webový pohled nelze spustit: program běží pod správcem (root) a prohlížeč stránek "
                          "pod ním bez vypnuté izolace (sandboxu) neběží. Spusťte program jako běžný uživatel, "
                          "nebo nastavte proměnnou prostředí QTWEBENGINE_DISABLE_SANDBOX=1.");
}

std::optional<QString> webEngineRefusal()
{
    return webEngineRefusal(geteuid() == 0, qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"),
                            qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
}

} // namespace platform
