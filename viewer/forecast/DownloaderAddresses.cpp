#include "viewer/forecast/DownloaderAddresses.h"

#include "platform/ProfileFile.h"
#include "platform/ProgramLayout.h"

core::weather::AddressTemplates downloaderAddressTemplates(const QString &downloaderPath)
{
    core::weather::AddressTemplates templates;
    if (downloaderPath.isEmpty())
        return templates;
    const QString path = platform::ProgramLayout(downloaderPath).settingsFileToRead();
    const platform::ProfileSection settings = platform::ProfileFile(path).readSection(QStringLiteral("Main"));
    for (const std::string_view name : core::weather::AddressTemplates::settingNames()) {
        const QString key = QString::fromLatin1(name.data(), qsizetype(name.size()));
        const QString value = settings.readString(key, QString());
        if (!value.isEmpty() && !templates.set(name, value.toStdString()))
            qWarning("%s: %s=%s is no http(s) address with the placeholders it needs; the shipped address is used",
                     qPrintable(path), qPrintable(key), qPrintable(value));
    }
    return templates;
}
