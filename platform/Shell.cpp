#include "platform/Shell.h"

#include "platform/CommandLine.h"

#include <QDesktopServices>
#include <QProcess>

namespace platform {

void shellOpen(const QUrl &target)
{
    QDesktopServices::openUrl(target);
}

bool startDetached(const QString &program, const QString &parameterText)
{
    return QProcess::startDetached(program, splitCommandLine(parameterText));
}

} // namespace platform
