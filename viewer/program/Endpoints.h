#pragma once

#include <QString>

// The web addresses the program opens, in one place. A site is scheme and
// host with no trailing slash; an address is a site followed by a path.

inline const QString kAuthorSite = QStringLiteral("http://autor.example.org");
inline const QString kPersonalSite = QStringLiteral("http://osobni.example.org");
inline const QString kPortalSite = QStringLiteral("http://portal.example.org");
inline const QString kPortalName = QStringLiteral("Multiportál Zumix");
inline const QString kDedicationSite = QStringLiteral("http://venovani.example.org");
// The site behind the next-day forecast sentence.
inline const QString kForecastProviderHost = QStringLiteral("predpoved.example.org");
inline const QString kForecastSite = QStringLiteral("http://") + kForecastProviderHost;
inline const QString kForecastProviderAddress = kForecastSite + QStringLiteral("/");
inline const QString kAuthorMail = QStringLiteral("mailto:autor@example.org");

// Paths on the author's site, used by the menu.
inline constexpr char kRootPath[] = "/";
inline constexpr char kForecastPath[] = "/soft/ovzdusak/t_predpoved.html";
inline constexpr char kStationMapPath[] = "/soft/ovzdusak/mapaovzdusaku.png";
inline constexpr char kRecordsPath[] = "/soft/ovzdusak/t_rekordy.php";
inline constexpr char kManualPath[] = "/soft/ovzdusak/t_manual.html";
inline constexpr char kHomepagePath[] = "/index.php?soft/ovzdusak/index.html";
inline constexpr char kThanksPath[] = "/soft/ovzdusak/podekovani.html";
inline constexpr char kOnlineStationsPath[] = "/soft/ovzdusak/onlineovz.html";
// The program's page among the author's personal pages.
inline constexpr char kProgramPagePath[] = "/index.php?programy;ovzdusak2";

inline QString siteAddress(const QString &site, const char *path)
{
    return site + QLatin1String(path);
}

inline QString authorAddress(const char *path)
{
    return siteAddress(kAuthorSite, path);
}

inline QString personalAddress(const char *path)
{
    return siteAddress(kPersonalSite, path);
}
