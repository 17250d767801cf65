#pragma once

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

// A private program folder that becomes the current directory while it
// lives: its Data folder holds the list files, and a recording downloader
// notes the arguments of every start, one line per start.
class ProgramFolder
{
public:
    ProgramFolder();
    ~ProgramFolder();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

    void writeDataFile(const QString &name, const QByteArray &contents);
    // The running program's settings file: the recording downloader, then the
    // given sections.
    void writeSettings(const QByteArray &sections = {}) const;
    void removeDataFolder();

    // A script that stands in for the downloader.
    QString recorderPath() const;
    // A downloader that says one line on its standard error and ends with
    // that status, as zdk does when a viewer started it; it notes the
    // variables it was given for the viewer in <name>.log.
    QString writeFailingDownloader(const QString &name, const QByteArray &message, int status) const;
    // Each start's arguments, each argument in brackets: "[a] [b c]".
    QStringList recordedStarts() const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
