#include "downloader/ZdkSettings.h"

#include "platform/Limits.h"

namespace {

QString problemText(platform::FileProblem problem, qint64 maxBytes)
{
    switch (problem) {
    case platform::FileProblem::NotRegular:
        return QStringLiteral("not a regular file");
    case platform::FileProblem::TooLarge:
        return QStringLiteral("larger than %1 bytes").arg(maxBytes);
    case platform::FileProblem::Unreadable:
    case platform::FileProblem::None:
        break;
    }
    return QStringLiteral("cannot be opened");
}

} // namespace

SettingsFileError::SettingsFileError(QString path, platform::FileProblem problem, qint64 maxBytes)
      : Error(QStringLiteral("%1: %2").arg(path, problemText(problem, maxBytes))), m_path(std::move(path)),
        m_problem(problem), m_maxBytes(maxBytes)
{
}

ZdkSettings readZdkSettings(const QString &path)
{
    const platform::ProfileFile file(path, platform::limits::kZdkSettingsBytes);
    const platform::FileProblem problem = file.problem();
    if (problem != platform::FileProblem::None)
        throw SettingsFileError(path, problem, file.maxBytes());
    const QString section = QStringLiteral("Main");
    const ZdkSettings defaults;
    ZdkSettings settings;
    settings.ip = file.readString(section, QStringLiteral("IP"), defaults.ip);
    settings.port = file.readInteger(section, QStringLiteral("Port"), 0);
    settings.url = file.readString(section, QStringLiteral("URL"), defaults.url);
    settings.program = file.readString(section, QStringLiteral("Program"), defaults.program);
    settings.edit = file.readString(section, QStringLiteral("Edit"), defaults.edit);
    return settings;
}
