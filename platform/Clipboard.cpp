#include "platform/Clipboard.h"

#include <QProcess>
#include <QTemporaryFile>

namespace platform {

// An X selection lives only as long as its owner. xclip forks a child that
// keeps serving the text after we end; its output goes to files, never to a
// pipe of ours, so that the child never holds our standard output open.
void copyToClipboard(const QString &text)
{
    QTemporaryFile errors;
    errors.open();
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(errors.isOpen() ? errors.fileName() : QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
    if (!xclip.waitForStarted())
        throw ClipboardError(ClipboardError::Kind::ProgramMissing,
                             QStringLiteral("Cannot start xclip: %1").arg(xclip.errorString()));
    xclip.write(text.toUtf8());
    xclip.closeWriteChannel();
    if (!xclip.waitForFinished() || xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(errors.readAll()).trimmed();
        throw ClipboardError(ClipboardError::Kind::Failed,
                             QStringLiteral("xclip ended with status %1%2")
                                 .arg(xclip.exitCode())
                                 .arg(said.isEmpty() ? QString() : QStringLiteral(": ") + said));
    }
}

} // namespace platform
