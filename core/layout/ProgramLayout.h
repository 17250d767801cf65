#pragma once

#include <string>

namespace core {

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
//   share/ovzdusak2/help, the map under the radar in share/ovzdusak2/map, and
//   the downloader beside the executable.
//
// The ORPs' boundaries, which place a station for the warnings, are read
// where they ship: share/ovzdusak2, or beside a portable program (the build
// puts a copy beside the programs it builds).
//
// Paths are the system's bytes (UTF-8 for text the user typed).
class ProgramLayout
{
public:
    // The layout of the running program.
    static ProgramLayout current();
    explicit ProgramLayout(std::string executablePath);

    bool isInstalled() const { return m_installed; }
    // The folder the executable lies in.
    std::string executableFolder() const;

    // The program's own settings file, read and written.
    std::string settingsFile() const;
    // The settings file to read: installed, while the user has none of their
    // own, the one that ships.
    std::string settingsFileToRead() const;
    std::string dataFolder() const;
    std::string helpFolder() const;
    // Read where it ships, like the help pages: a copy in the user's Data
    // would miss a newer map.
    std::string mapFolder() const;
    std::string orpBoundariesFile() const;
    std::string defaultDownloader() const;
    // What ships with an installed program: share/ovzdusak2.
    std::string shippedFolder() const;

private:
    std::string m_executable;
    bool m_installed;
};

// The user's folders of an installed program (after XDG_CONFIG_HOME and XDG_DATA_HOME).
std::string userConfigFolder();
std::string userDataFolder();
// What may be thrown away (after XDG_CACHE_HOME), wherever the program runs from.
std::string userCacheFolder();
// What the program remembers from run to run and the user never edits (after
// XDG_STATE_HOME), wherever it runs from.
std::string userStateFolder();

// The running program's executable, with every symbolic link resolved.
std::string runningExecutable();

} // namespace core
