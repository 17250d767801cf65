#pragma once

#include "core/layout/ProgramLayout.h"

#include <QString>

namespace platform {

// Where the programs keep their files, as core::ProgramLayout decides, and
// the copy an installed program gives the user of what ships.
class ProgramLayout
{
public:
    // The layout of the running program.
    static ProgramLayout current();
    explicit ProgramLayout(const QString &executablePath);

    bool isInstalled() const { return m_layout.isInstalled(); }

    // The program's own settings file, read and written.
    QString settingsFile() const;
    // The settings file to read: installed, while the user has none of their
    // own, the one that ships.
    QString settingsFileToRead() const;
    QString dataFolder() const;
    QString helpFolder() const;
    QString mapFolder() const;
    QString orpBoundariesFile() const;
    QString defaultDownloader() const;

    // Installed: gives the user a copy of what ships and they lack yet, the
    // Data folder and the settings files. A portable folder has nothing to
    // seed. Raises Error("Unable to write to <path>: <reason>").
    void seedUserFiles() const;

private:
    core::ProgramLayout m_layout;
};

} // namespace platform
