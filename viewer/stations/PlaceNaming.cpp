#include "viewer/stations/PlaceNaming.h"

#include "viewer/forecast/StationPlace.h"

namespace {

const QString kDistrictWord = QStringLiteral("Okres ");

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

QString districtName(const core::weather::Place &place)
{
    const QString district = fromUtf8(place.district);
    return district.startsWith(kDistrictWord, Qt::CaseInsensitive) ? district.mid(kDistrictWord.size()).trimmed()
                                                                    : district;
}

QString placeLine(const core::weather::Place &place)
{
    QStringList where;
    const QString district = fromUtf8(place.district);
    // Mid-sentence the word is written small, as Czech does.
    if (!district.isEmpty())
        where.append(district.startsWith(kDistrictWord, Qt::CaseInsensitive)
                         ? kDistrictWord.toLower() + districtName(place)
                         : district);
    if (!place.region.empty() && fromUtf8(place.region) != district)
        where.append(fromUtf8(place.region));
    if (!place.country.empty() || !place.countryCode.empty())
        where.append(fromUtf8(place.country.empty() ? place.countryCode : place.country));
    QString line = fromUtf8(place.name);
    if (!where.isEmpty())
        line += QStringLiteral(" – ") + where.join(QStringLiteral(", "));
    return line + QStringLiteral(" (%1)").arg(placeDescription({place.latitude, place.longitude}));
}

QString stationNameFor(const core::weather::Place &place, const QStringList &otherNames)
{
    const QString name = fromUtf8(place.name);
    if (!otherNames.contains(name.trimmed(), Qt::CaseInsensitive))
        return name;
    QString where = districtName(place);
    // "Vsetín (Vsetín)" would tell nothing.
    if (where.compare(name, Qt::CaseInsensitive) == 0)
        where = kDistrictWord.toLower() + where;
    if (where.isEmpty())
        where = fromUtf8(place.region);
    return where.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, where);
}
