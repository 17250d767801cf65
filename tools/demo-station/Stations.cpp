#include "tools/demo-station/Stations.h"

const QList<Station> &stations()
{
    // Climates roughly as measured at such places; the mountain one is
    // colder, windier and more often in cloud.
    static const QList<Station> list = {
        {QStringLiteral("kohoutovice"), QStringLiteral("Brno-Kohoutovice"), QStringLiteral("Brno"),
         QStringLiteral("Brno"),
         QStringLiteral("Stanice stojí na zahradě na okraji sídliště Kohoutovice, na západním okraji Brna, "
                        "nedaleko lesů Brněnské přehrady."),
         380, 9.0, 10.0, 4.5, 200, 3.5, 0.0, 0.0},
        {QStringLiteral("karlov"), QStringLiteral("Praha-Karlov"), QStringLiteral("Praha"), QStringLiteral("Prahu"),
         QStringLiteral("Stanice je na střeše nad Nuselským údolím na Novém Městě, kousek od kostela na Karlově."),
         261, 10.0, 9.5, 4.0, 185, 3.0, 0.05, 1.9},
        {QStringLiteral("snezka"), QStringLiteral("Sněžka"), QStringLiteral("Sněžka"), QStringLiteral("Sněžku"),
         QStringLiteral("Stanice je na vrcholu nejvyšší hory Krkonoš i celé České republiky. Fouká tu skoro pořád "
                        "a vrchol se často schovává v mlze."),
         1603, 0.5, 7.5, 2.5, 150, 9.0, 0.2, 3.7},
        {QStringLiteral("poruba"), QStringLiteral("Ostrava-Poruba"), QStringLiteral("Ostrava"),
         QStringLiteral("Ostravu"),
         QStringLiteral("Stanice stojí na kraji Poruby, na západě Ostravy, s výhledem k Beskydům."), 242, 9.2, 10.0,
         4.5, 225, 3.0, 0.08, 5.3},
    };
    return list;
}

const Station *findStation(const QString &id)
{
    for (const Station &station : stations()) {
        if (station.id == id)
            return &station;
    }
    return nullptr;
}
