#include "platform/ProgramLayout.h"

#include "platform/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// One folder for both programs, so that a user finds zdk.ini beside ovzdusak2.ini.
const QString kFolderName = QStringLiteral("ovzdusak2");

QString executableFolder(const QString &executable)
{
    return QFileInfo(executable).absolutePath();
}

QString shippedFolderOf(const QString &executable)
{
    return QDir::cleanPath(executableFolder(executable) + QStringLiteral("/../share/") + kFolderName);
}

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

} // namespace

ProgramLayout ProgramLayout::current()
{
    return ProgramLayout(QCoreApplication::applicationFilePath());
}

// Root may write anywhere, /usr/bin included: the shipped folder beside an
// installed tree is what tells it apart from a portable folder.
ProgramLayout::ProgramLayout(const QString &executablePath)
      : m_executable(executablePath), m_installed(QFileInfo(shippedFolderOf(executablePath)).isDir()
                                                  || !QFileInfo(executableFolder(executablePath)).isWritable())
{
}

QString ProgramLayout::settingsFile() const
{
    if (!m_installed)
        return m_executable + QStringLiteral(".ini");
    return userConfigFolder() + u'/' + QFileInfo(m_executable).fileName() + QStringLiteral(".ini");
}

QString ProgramLayout::settingsFileToRead() const
{
    const QString own = settingsFile();
    if (!m_installed || QFileInfo::exists(own))
        return own;
    const QString shipped = shippedFolder() + u'/' + QFileInfo(own).fileName();
    return QFileInfo::exists(shipped) ? shipped : own;
}

QString ProgramLayout::dataFolder() const
{
    return m_installed ? userDataFolder() + QStringLiteral("/Data") : QDir::currentPath() + QStringLiteral("/Data");
}

QString ProgramLayout::helpFolder() const
{
    return m_installed ? shippedFolder() + QStringLiteral("/help") : QDir::currentPath() + QStringLiteral("/Data");
}

QString ProgramLayout::defaultDownloader() const
{
    return (m_installed ? executableFolder(m_executable) : QDir::currentPath()) + QStringLiteral("/zdk");
}

QString ProgramLayout::shippedFolder() const
{
    return shippedFolderOf(m_executable);
}

void ProgramLayout::seedUserFiles() const
{
    if (!m_installed)
        return;
    const QString config = userConfigFolder();
    makeFolder(config);
    const QDir shipped(shippedFolder());
    for (const QString &name : shipped.entryList({QStringLiteral("*.ini")}, QDir::Files)) {
        if (!QFileInfo::exists(config + u'/' + name))
            copyFile(shipped.filePath(name), config + u'/' + name);
    }
    const QString data = dataFolder();
    if (!QFileInfo::exists(data) && shipped.exists(QStringLiteral("Data"))) {
        makeFolder(userDataFolder());
        copyFolder(shipped.filePath(QStringLiteral("Data")), data);
    }
}

QString userConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + kFolderName;
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + kFolderName;
}

} // namespace platform
