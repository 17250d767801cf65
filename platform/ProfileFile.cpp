#include "platform/ProfileFile.h"

#include "platform/Error.h"
#include "platform/ProgramLayout.h"

#include <QFile>

namespace platform {

namespace {

// A write that failed raises the error the Qt side shows.
template<typename Write>
void writing(Write write)
{
    try {
        write();
    } catch (const core::Error &error) {
        throw Error(error);
    }
}

} // namespace

QString ProfileSection::readString(const QString &key, const QString &fallback) const
{
    return QString::fromStdString(m_section.readString(key.toStdString(), fallback.toStdString()));
}

ProfileFile::ProfileFile(const QString &path) : m_file(QFile::encodeName(path).toStdString()) {}

QString ProfileFile::readString(const QString &section, const QString &key, const QString &fallback) const
{
    return QString::fromStdString(m_file.readString(section.toStdString(), key.toStdString(), fallback.toStdString()));
}

int ProfileFile::readInteger(const QString &section, const QString &key, int fallback) const
{
    return m_file.readInteger(section.toStdString(), key.toStdString(), fallback);
}

bool ProfileFile::readBool(const QString &section, const QString &key, bool fallback) const
{
    return m_file.readBool(section.toStdString(), key.toStdString(), fallback);
}

ProfileSection ProfileFile::readSection(const QString &section) const
{
    return ProfileSection(m_file.readSection(section.toStdString()));
}

void ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    writing([&] { m_file.writeString(section.toStdString(), key.toStdString(), value.toStdString()); });
}

void ProfileFile::writeInteger(const QString &section, const QString &key, int value)
{
    writing([&] { m_file.writeInteger(section.toStdString(), key.toStdString(), value); });
}

void ProfileFile::writeBool(const QString &section, const QString &key, bool value)
{
    writing([&] { m_file.writeBool(section.toStdString(), key.toStdString(), value); });
}

QString settingsFilePath()
{
    return ProgramLayout::current().settingsFile();
}

} // namespace platform
