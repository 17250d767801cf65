#include "ProgramFolder.h"

#include "platform/ProfileFile.h"

#include <QFile>

ProgramFolder::ProgramFolder() : m_previous(QDir::currentPath())
{
    QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
    QFile script(recorderPath());
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\n"
                 "line=''\n"
                 "for argument in \"$@\"; do line=\"$line[$argument] \"; done\n"
                 "echo \"#$line\" >> \"$0.log\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir::setCurrent(m_dir.path());
}

ProgramFolder::~ProgramFolder()
{
    QDir::setCurrent(m_previous);
}

void ProgramFolder::writeDataFile(const QString &name, const QByteArray &contents)
{
    QFile file(m_dir.filePath(QStringLiteral("Data/") + name));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(contents);
}

void ProgramFolder::writeSettings(const QByteArray &sections) const
{
    QFile file(platform::settingsFilePath());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("[ZiskDat]\nZDK=" + recorderPath().toUtf8() + "\n" + sections);
}

void ProgramFolder::removeDataFolder()
{
    QDir(m_dir.filePath(QStringLiteral("Data"))).removeRecursively();
}

QString ProgramFolder::recorderPath() const
{
    return m_dir.filePath(QStringLiteral("recorder.sh"));
}

QString ProgramFolder::writeFailingDownloader(const QString &name, const QByteArray &message, int status) const
{
    const QString path = m_dir.filePath(name);
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\n"
                 "echo \"$OVZDUSAK2_RECIPIENT|$OVZDUSAK2_STATION_NAME\" >> \"$0.log\"\n"
                 "echo '" + message + "' >&2\n"
                 "exit " + QByteArray::number(status) + "\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList ProgramFolder::recordedStarts() const
{
    QFile log(recorderPath() + QStringLiteral(".log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList starts = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (QString &start : starts)
        start = start.mid(1).trimmed();
    return starts;
}
