#pragma once

#include <QString>

// The web addresses of the About box, in one place. A site is scheme and host
// with no trailing slash; an address is a site followed by a path.

inline const QString kPersonalSite = QStringLiteral("http://osobni.example.org");
inline const QString kPortalSite = QStringLiteral("http://portal.example.org");
inline const QString kPortalName = QStringLiteral("Multiportál Zumix");
inline const QString kDedicationSite = QStringLiteral("http://venovani.example.org");
inline const QString kAuthorMail = QStringLiteral("mailto:autor@example.org");

inline constexpr char kRootPath[] = "/";
// The program's page among the author's personal pages.
inline constexpr char kProgramPagePath[] = "/index.php?programy;ovzdusak2";

inline QString siteAddress(const QString &site, const char *path)
{
    return site + QLatin1String(path);
}

inline QString personalAddress(const char *path)
{
    return siteAddress(kPersonalSite, path);
}
