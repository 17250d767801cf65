#include "downloader/ZdkSettings.h"

#include "platform/ProfileFile.h"

ZdkSettings readZdkSettings(const QString &path)
{
    const platform::ProfileFile file(path);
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
