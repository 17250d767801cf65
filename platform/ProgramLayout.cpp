#include "platform/ProgramLayout.h"

#include "platform/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

[[noreturn]] void failToWrite(const QString &path, const QString &reason)
{
    throw Error(QStringLiteral("Unable to write to %1: %2").arg(path, reason));
}

void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        failToWrite(path, QStringLiteral("the folder cannot be created"));
}

// A copy the user may edit, whatever the shipped file's permissions.
void copyFile(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.copy(to))
        failToWrite(to, source.errorString());
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// Copied beside the target first and renamed at the end, so that an
// interrupted copy is started afresh next time rather than left half done.
void copyFolder(const QString &from, const QString &to)
{
    const QString partial = to + QStringLiteral(".part");
    QDir(partial).removeRecursively();
    makeFolder(partial);
    const QDir source(from);
    QDirIterator entries(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        const QString target = partial + u'/' + source.relativeFilePath(entry.filePath());
        if (entry.isDir())
            makeFolder(target);
        else
            copyFile(entry.filePath(), target);
    }
    if (!QDir().rename(partial, to))
        failToWrite(to, QStringLiteral("the copy in %1 cannot be renamed").arg(partial));
}

QString text(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

ProgramLayout ProgramLayout::current()
{
    return ProgramLayout(QCoreApplication::applicationFilePath());
}

ProgramLayout::ProgramLayout(const QString &executablePath) : m_layout(QFile::encodeName(executablePath).toStdString())
{
}

QString ProgramLayout::settingsFile() const
{
    return text(m_layout.settingsFile());
}

QString ProgramLayout::settingsFileToRead() const
{
    return text(m_layout.settingsFileToRead());
}

QString ProgramLayout::dataFolder() const
{
    return text(m_layout.dataFolder());
}

QString ProgramLayout::helpFolder() const
{
    return text(m_layout.helpFolder());
}

QString ProgramLayout::mapFolder() const
{
    return text(m_layout.mapFolder());
}

QString ProgramLayout::orpBoundariesFile() const
{
    return text(m_layout.orpBoundariesFile());
}

QString ProgramLayout::defaultDownloader() const
{
    return text(m_layout.defaultDownloader());
}

void ProgramLayout::seedUserFiles() const
{
    if (!m_layout.isInstalled())
        return;
    const QString config = text(core::userConfigFolder());
    makeFolder(config);
    const QDir shipped(text(m_layout.shippedFolder()));
    for (const QString &name : shipped.entryList({QStringLiteral("*.ini")}, QDir::Files)) {
        if (!QFileInfo::exists(config + u'/' + name))
            copyFile(shipped.filePath(name), config + u'/' + name);
    }
    const QString data = dataFolder();
    if (!QFileInfo::exists(data) && shipped.exists(QStringLiteral("Data"))) {
        makeFolder(text(core::userDataFolder()));
        copyFolder(shipped.filePath(QStringLiteral("Data")), data);
    }
}

} // namespace platform
