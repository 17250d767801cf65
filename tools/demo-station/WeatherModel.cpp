#include "tools/demo-station/WeatherModel.h"

#include "tools/demo-station/Wording.h"

#include <QTimeZone>
#include <QtMath>
#include <cmath>

namespace {

constexpr double kHour = 3600;
constexpr double kDay = 24 * kHour;

double seconds(const QDateTime &at)
{
    return double(at.toMSecsSinceEpoch()) / 1000.0;
}

// A wave of the given period through the station's own phase.
double wave(const Station &station, const QDateTime &at, double period, double phaseFactor = 1.0)
{
    return std::sin(2 * M_PI * seconds(at) / period + station.phase * phaseFactor);
}

// 0 clear sky .. 1 sky lost in cloud or fog. Weather systems take a day or
// so to pass, showers a few hours.
double cloudCover(const Station &station, const QDateTime &at)
{
    const double cover = 0.45 + station.cloudBias + 0.35 * wave(station, at, 29 * kHour)
        + 0.2 * wave(station, at, 6.5 * kHour, 0.7);
    return qBound(0.0, cover, 1.0);
}

QString cloudinessWord(double cover)
{
    const QStringList &words = cloudinessWords();
    if (cover < 0.12)
        return words[0];
    if (cover < 0.3)
        return words[1];
    if (cover < 0.5)
        return words[2];
    if (cover < 0.7)
        return words[3];
    if (cover < 0.88)
        return words[4];
    return words[5];
}

double temperature(const Station &station, const QDateTime &at)
{
    const QDateTime local = WeatherModel::stationTime(at);
    const double hour = local.time().msecsSinceStartOfDay() / (1000.0 * kHour);
    const double dayOfYear = local.date().dayOfYear() - 1 + hour / 24;
    // Coldest in mid-January, warmest in mid-July; coldest before dawn,
    // warmest mid-afternoon. Clouds keep the day and the night closer.
    const double season = station.annualMean - station.seasonalSwing * std::cos(2 * M_PI * (dayOfYear - 15) / 365.25);
    const double day = station.dailySwing * (1 - 0.5 * cloudCover(station, at)) * std::cos(2 * M_PI * (hour - 15) / 24);
    const double drift = 0.7 * wave(station, at, 3.3 * kDay) + 0.3 * wave(station, at, 0.9 * kDay, 2);
    return season + day + drift;
}

int windDirection(const Station &station, const QDateTime &at)
{
    const double angle = station.prevailingWind + 50 * wave(station, at, 11 * kHour)
        + 25 * wave(station, at, 2.7 * kHour, 1.3);
    const int whole = int(std::lround(angle)) % 360;
    return whole < 0 ? whole + 360 : whole;
}

int windSpeed(const Station &station, const QDateTime &at)
{
    const double speed = station.windSpeed * (1 + 0.45 * wave(station, at, 7 * kHour))
        + 1.2 * wave(station, at, 53 * 60, 2);
    return qMax(0, int(std::lround(speed)));
}

} // namespace

WeatherModel::WeatherModel(QString origin) : m_origin(std::move(origin)) {}

QTimeZone WeatherModel::stationZone()
{
    // Without the time zone database the machine's own zone has to do.
    static const QTimeZone czech("Europe/Prague");
    return czech.isValid() ? czech : QTimeZone::systemTimeZone();
}

QDateTime WeatherModel::stationTime(const QDateTime &at)
{
    return at.toTimeZone(stationZone());
}

Reading WeatherModel::reading(const Station &station, const QDateTime &at)
{
    Reading reading;
    reading.windDirection = windDirection(station, at);
    reading.windSpeed = windSpeed(station, at);
    reading.cloudiness = cloudinessWord(cloudCover(station, at));
    reading.temperature = int(std::lround(temperature(station, at)));
    return reading;
}

DayForecast WeatherModel::forecast(const Station &station, QDate day)
{
    const auto at = [day](int hour) { return QDateTime(day, QTime(hour, 0), stationZone()); };
    DayForecast forecast;
    forecast.day = day;
    forecast.cloudiness = cloudinessWord(cloudCover(station, at(13)));
    forecast.morning = int(std::lround(temperature(station, at(6))));
    forecast.afternoon = int(std::lround(temperature(station, at(15))));
    forecast.windDirection = windDirection(station, at(14));
    forecast.windSpeed = windSpeed(station, at(14));
    return forecast;
}

QString WeatherModel::forecastSentence(const Station &station, const QDateTime &at)
{
    const DayForecast next = forecast(station, stationTime(at).date().addDays(1));
    return tomorrowSentence(next.cloudiness, next.morning, next.afternoon, next.windSpeed, next.windDirection);
}

QString WeatherModel::detailsAddress(const Station &station) const
{
    return m_origin + QStringLiteral("/stanice/") + station.id;
}

QString WeatherModel::record(const QString &stationId, const QDateTime &at) const
{
    const Station *station = findStation(stationId);
    if (!station)
        return {};
    const Reading now = reading(*station, at);
    const QStringList fields = {
        station->name,
        QString::number(now.windDirection),
        QString::number(now.windSpeed),
        QString(),
        now.cloudiness,
        QString::number(now.temperature),
        QString(),
        QStringLiteral("Podrobnosti o stanici"),
        forecastSentence(*station, at),
        detailsAddress(*station),
    };
    return fields.join(u'|');
}
