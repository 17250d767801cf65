#pragma once

#include "platform/Limits.h"

#include <QHash>
#include <QString>

namespace platform {

// Why an existing ini file is not read. A missing file is none of these: it reads as empty.
enum class FileProblem { None, NotRegular, TooLarge, Unreadable };

// The keys and values of one section as read at one moment, for reading
// many keys without reading the file again for each.
class ProfileSection
{
public:
    // Values by key in case-folded form.
    explicit ProfileSection(QHash<QString, QString> values) : m_values(std::move(values)) { }

    QString readString(const QString &key, const QString &fallback) const;

private:
    QHash<QString, QString> m_values;
};

// An ini file with the classic profile rules. Every read looks at the file as
// it is now; every write reaches the file at once, replacing it atomically and
// leaving all other lines as they were. A missing file reads as empty and is
// created by the first write. Only a regular file of at most maxBytes is
// read (a pipe or a device could keep a read waiting for ever); any other
// reads as empty and is never replaced. A write that fails raises
// Error("Unable to write to <path>").
class ProfileFile
{
public:
    explicit ProfileFile(QString path, qint64 maxBytes = limits::kProfileFileBytes);

    const QString &path() const { return m_path; }
    qint64 maxBytes() const { return m_maxBytes; }
    // Why the file, as it is now, is not read.
    FileProblem problem() const;

    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    int readInteger(const QString &section, const QString &key, int fallback) const;
    bool readBool(const QString &section, const QString &key, bool fallback) const;
    ProfileSection readSection(const QString &section) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

private:
    QString m_path;
    qint64 m_maxBytes;
};

// The settings file of the running program (see ProgramLayout).
QString settingsFilePath();

} // namespace platform
