#include "viewer/forecast/StationPlace.h"

#include "core/weather/AirportNames.h"
#include "platform/CommandLine.h"

#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace {

bool sameServerAndPath(const QUrl &address, const QUrl &other)
{
    return address.scheme() == other.scheme() && address.host() == other.host() && address.port() == other.port()
        && address.path() == other.path();
}

std::optional<double> degreesWithin(const QString &text, double limit)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > limit)
        return std::nullopt;
    return value;
}

std::optional<StationPlace> placeOf(const QString &latitude, const QString &longitude)
{
    const auto north = degreesWithin(latitude, 90);
    const auto east = degreesWithin(longitude, 180);
    if (!north || !east)
        return std::nullopt;
    return StationPlace{*north, *east};
}

std::optional<StationPlace> airport(const QString &icao)
{
    const auto position = core::weather::czechAirportPosition(icao.toUpper().toStdString());
    if (!position)
        return std::nullopt;
    return StationPlace{position->latitude, position->longitude};
}

// "metar:LKPR", "poloha:49.3387,17.9962"; the short form's own rules decide
// what is valid, so that the page names a place exactly when the record does.
std::optional<StationPlace> shortFormPlace(const QString &word, const core::weather::AddressTemplates &templates)
{
    const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    const auto expansion = core::weather::expandShortForm(word.toStdString(), templates, today);
    if (!expansion || !expansion->problem.empty())
        return std::nullopt;
    const QString kind = word.section(u':', 0, 0);
    const QString value = word.section(u':', 1);
    if (kind.compare(QStringLiteral("poloha"), Qt::CaseInsensitive) == 0)
        return placeFromText(value);
    if (kind.compare(QStringLiteral("metar"), Qt::CaseInsensitive) == 0)
        return airport(value);
    return std::nullopt;
}

std::optional<StationPlace> forecastAddressPlace(const QUrl &address, const core::weather::AddressTemplates &templates)
{
    const QUrl shipped(QString::fromStdString(core::weather::AddressTemplates{}.forecast));
    const QUrl current(QString::fromStdString(templates.forecast));
    if (!sameServerAndPath(address, shipped) && !sameServerAndPath(address, current))
        return std::nullopt;
    const QUrlQuery query(address);
    return placeOf(query.queryItemValue(QStringLiteral("latitude")), query.queryItemValue(QStringLiteral("longitude")));
}

// The METAR template with the code cut out: what comes before and after it.
std::optional<StationPlace> metarAddressPlace(const QString &address, const std::string &metarTemplate)
{
    const QString pattern = QString::fromStdString(metarTemplate);
    const qsizetype code = pattern.indexOf(QStringLiteral("{icao}"));
    if (code < 0)
        return std::nullopt;
    const QString before = pattern.left(code);
    const QString after = pattern.mid(code + 6);
    if (address.size() != before.size() + 4 + after.size() || !address.startsWith(before) || !address.endsWith(after))
        return std::nullopt;
    return airport(address.mid(before.size(), 4));
}

} // namespace

std::optional<StationPlace> placeFromText(const QString &text)
{
    if (text.count(u',') != 1)
        return std::nullopt;
    return placeOf(text.section(u',', 0, 0).trimmed(), text.section(u',', 1).trimmed());
}

std::optional<StationPlace> placeOfStation(const QString &parameters, const core::weather::AddressTemplates &templates)
{
    const QString first = platform::splitCommandLine(parameters).value(0);
    if (first.isEmpty())
        return std::nullopt;
    if (const auto place = shortFormPlace(first, templates))
        return place;
    const QUrl address(first);
    if (!address.isValid() || (address.scheme() != u"http" && address.scheme() != u"https"))
        return std::nullopt;
    if (const auto place = forecastAddressPlace(address, templates))
        return place;
    if (const auto place = metarAddressPlace(first, templates.metar))
        return place;
    return metarAddressPlace(first, core::weather::AddressTemplates{}.metar);
}

bool isSamePlace(const StationPlace &one, const StationPlace &other)
{
    constexpr double kEarthRadiusMetres = 6371000;
    constexpr double kSamePlaceMetres = 100;
    constexpr double kRadiansPerDegree = std::numbers::pi / 180;
    // Haversine: exact enough at any distance, and across the 180th meridian.
    const double north = (other.latitude - one.latitude) * kRadiansPerDegree;
    const double east = (other.longitude - one.longitude) * kRadiansPerDegree;
    const double a = std::pow(std::sin(north / 2), 2)
        + std::cos(one.latitude * kRadiansPerDegree) * std::cos(other.latitude * kRadiansPerDegree)
            * std::pow(std::sin(east / 2), 2);
    const double metres = 2 * kEarthRadiusMetres * std::asin(std::sqrt(std::min(1.0, a)));
    return metres <= kSamePlaceMetres;
}

QString degreesText(double degrees)
{
    QString text = QString::number(degrees, 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString placeText(const StationPlace &place)
{
    return degreesText(place.latitude) + u',' + degreesText(place.longitude);
}

QString placeParameters(const StationPlace &place)
{
    return QStringLiteral("poloha:") + placeText(place);
}

QString placeDescription(const StationPlace &place)
{
    const auto degrees = [](double value) { return degreesText(std::abs(value)).replace(u'.', u','); };
    return QStringLiteral("%1° %2, %3° %4")
        .arg(degrees(place.latitude), place.latitude < 0 ? QStringLiteral("j. š.") : QStringLiteral("s. š."),
             degrees(place.longitude), place.longitude < 0 ? QStringLiteral("z. d.") : QStringLiteral("v. d."));
}
