#pragma once

#include "core/profile/ProfileFile.h"

#include <QString>

namespace platform {

// The keys and values of one section as read at one moment (see core::ProfileSection).
class ProfileSection
{
public:
    explicit ProfileSection(core::ProfileSection section) : m_section(std::move(section)) {}

    QString readString(const QString &key, const QString &fallback) const;

private:
    core::ProfileSection m_section;
};

// An ini file with the classic profile rules of core::ProfileFile, for texts
// the widgets hold. A write that fails raises Error("Unable to write to <path>").
class ProfileFile
{
public:
    explicit ProfileFile(const QString &path, std::int64_t maxBytes = core::limits::kProfileFileBytes);

    // Why the file, as it is now, is not read; a missing file is no problem.
    core::FileProblem problem() const { return m_file.problem(); }
    std::int64_t maxBytes() const { return m_file.maxBytes(); }

    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    int readInteger(const QString &section, const QString &key, int fallback) const;
    bool readBool(const QString &section, const QString &key, bool fallback) const;
    ProfileSection readSection(const QString &section) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

private:
    core::ProfileFile m_file;
};

// The settings file of the running program (see ProgramLayout).
QString settingsFilePath();
// That file, read and written within the settings' bound.
ProfileFile settingsFile();

// What a user reads when a file is not read: "<what> „<path>“ nelze číst: <why>".
QString fileProblemText(const QString &what, const QString &path, core::FileProblem problem, std::int64_t maxBytes);

} // namespace platform
