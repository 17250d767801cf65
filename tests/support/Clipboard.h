#pragma once

#include <QProcess>
#include <QString>
#include <optional>

// Reads the X clipboard as another program would. Someone else owns it, so
// this may wait while the owner answers.
inline std::optional<QString> pastedByAnotherProgram()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
    if (!xclip.waitForFinished(30000) || xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(xclip.readAllStandardOutput());
}
