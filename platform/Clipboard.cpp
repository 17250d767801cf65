#include "platform/Clipboard.h"

#include "platform/Error.h"

#include <QProcess>

namespace platform {

// An X selection lives only as long as its owner. xclip forks a child that
// keeps serving the text after we end; its output goes nowhere so that the
// child never holds our standard output open.
void copyToClipboard(const QString &text)
{
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
    if (!xclip.waitForStarted())
        throw Error(QStringLiteral("Cannot copy to the clipboard: %1").arg(xclip.errorString()));
    xclip.write(text.toUtf8());
    xclip.closeWriteChannel();
    if (!xclip.waitForFinished() || xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0)
        throw Error(QStringLiteral("Cannot copy to the clipboard: xclip failed"));
}

} // namespace platform
