#pragma once

#include <QString>

namespace platform {

// Where the programs keep their files. Two layouts:
//
// - A portable program folder (the executable's folder can be written and has
//   no share/ovzdusak2 beside it): the settings file is the executable's path
//   with ".ini" appended; Data, the help pages and the downloader are taken
//   from the current directory at every use.
// - An installed program (a share/ovzdusak2 folder beside the executable's
//   folder, as under /usr or any other prefix, or a folder that cannot be
//   written): the settings files live in the user's config folder, Data in the
//   user's data folder (seeded from share/ovzdusak2/Data), the help pages in
//   share/ovzdusak2/help, and the downloader beside the executable.
class ProgramLayout
{
public:
    // The layout of the running program.
    static ProgramLayout current();
    explicit ProgramLayout(const QString &executablePath);

    bool isInstalled() const { return m_installed; }

    // The program's own settings file, read and written.
    QString settingsFile() const;
    // The settings file to read: installed, while the user has none of their
    // own, the one that ships.
    QString settingsFileToRead() const;
    QString dataFolder() const;
    QString helpFolder() const;
    QString defaultDownloader() const;
    // What ships with an installed program: share/ovzdusak2.
    QString shippedFolder() const;

    // Installed: gives the user a copy of what ships and they lack yet, the
    // Data folder and the settings files. A portable folder has nothing to
    // seed. Raises Error("Unable to write to <path>: <reason>").
    void seedUserFiles() const;

private:
    QString m_executable;
    bool m_installed;
};

// The user's folders of an installed program (after XDG_CONFIG_HOME and XDG_DATA_HOME).
QString userConfigFolder();
QString userDataFolder();

} // namespace platform
