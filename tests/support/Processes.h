#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// Whether a process of that program is running, looked up by its executable's path.
inline bool isRunning(const QString &program)
{
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString &pid : processes) {
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == program)
            return true;
    }
    return false;
}
