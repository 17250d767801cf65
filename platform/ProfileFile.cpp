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

ProfileFile::ProfileFile(const QString &path, std::int64_t maxBytes)
      : m_file(QFile::encodeName(path).toStdString(), maxBytes)
{
}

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

QString fileProblemText(const QString &what, const QString &path, core::FileProblem problem, std::int64_t maxBytes)
{
    const QString cannot = QStringLiteral("%1 „%2“ nelze číst: ").arg(what, path);
    switch (problem) {
    case core::FileProblem::NotRegular:
        return cannot + QStringLiteral("není to obyčejný soubor.");
    case core::FileProblem::TooLarge:
        return cannot + QStringLiteral("je větší než %1 MiB.").arg(maxBytes >> 20);
    case core::FileProblem::Unreadable:
        return cannot + QStringLiteral("chybí oprávnění ke čtení.");
    case core::FileProblem::None:
        break;
    }
    return {};
}

QString settingsFilePath()
{
    return ProgramLayout::current().settingsFile();
}

ProfileFile settingsFile()
{
    return ProfileFile(settingsFilePath(), core::limits::kViewerSettingsBytes);
}

} // namespace platform
