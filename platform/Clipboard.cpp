#include "platform/Clipboard.h"

#include "platform/Limits.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>

namespace platform {

namespace {

QByteArray pasted()
{
    QProcess xclip;
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
    if (!xclip.waitForFinished(limits::kClipboardConfirmMs) || xclip.exitStatus() != QProcess::NormalExit
        || xclip.exitCode() != 0)
        return QByteArray();
    return xclip.readAllStandardOutput();
}

// xclip may end before its background child has told the X server that it
// owns the clipboard, so the text is read back until it is the one served.
void confirmServed(const QByteArray &bytes)
{
    const QDeadlineTimer deadline(limits::kClipboardConfirmMs);
    while (pasted() != bytes) {
        if (deadline.hasExpired())
            throw ClipboardError(ClipboardError::Kind::Failed,
                                 QStringLiteral("xclip ended, but the clipboard did not serve the text within %1 s")
                                     .arg(limits::kClipboardConfirmMs / 1000));
        QThread::msleep(20);
    }
}

} // namespace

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
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
    if (!xclip.waitForStarted())
        throw ClipboardError(ClipboardError::Kind::ProgramMissing,
                             QStringLiteral("Cannot start xclip: %1").arg(xclip.errorString()));
    const QByteArray bytes = text.toUtf8();
    xclip.write(bytes);
    xclip.closeWriteChannel();
    if (!xclip.waitForFinished() || xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(errors.readAll()).trimmed();
        throw ClipboardError(ClipboardError::Kind::Failed,
                             QStringLiteral("xclip ended with status %1%2")
                                 .arg(xclip.exitCode())
                                 .arg(said.isEmpty() ? QString() : QStringLiteral(": ") + said));
    }
    confirmServed(bytes);
}

} // namespace platform
