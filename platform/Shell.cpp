#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace platform {

void shellOpen(const QUrl &target)
{
    QDesktopServices::openUrl(target);
}

// A bare name is looked for in the current directory first, then on PATH,
// as the desktop shell of the classic design did.
QString resolveProgram(const QString &program)
{
    if (program.contains(u'/'))
        return program;
    const QFileInfo here(QDir::current(), program);
    return here.isFile() && here.isExecutable() ? here.absoluteFilePath() : program;
}

} // namespace platform
