#pragma once

#include <optional>
#include <string>

namespace core::weather {

// A moment in UTC to the minute. A bare METAR report names only the day of
// the month: year and month are 0 then.
struct UtcTime
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;

    bool operator==(const UtcTime &) const = default;
    bool operator<(const UtcTime &other) const { return sortKey() < other.sortKey(); }
    bool operator>(const UtcTime &other) const { return other < *this; }

private:
    // Grows with the moment; not a count of anything.
    long long sortKey() const { return (((year * 13LL + month) * 32 + day) * 24 + hour) * 60 + minute; }
};

// One day of a forecast, as a page of several days and tomorrow's sentence
// need it.
struct DayForecast
{
    std::string date; // "2024-01-16", the source's own day
    std::optional<double> lowestCelsius;
    std::optional<double> highestCelsius;
    std::optional<int> weatherCode; // WMO code of the day's weather
    std::optional<double> strongestWindMetresPerSecond;
    std::optional<double> windBearingDegrees; // the day's prevailing wind, as below
};

// What a source said about the weather now; every value is absent when the
// source left it out or gave something that cannot be a reading.
struct Observation
{
    std::optional<std::string> stationName; // the source's own name, UTF-8
    std::optional<std::string> stationCode; // ICAO code, national station id
    std::optional<double> temperatureCelsius;
    std::optional<double> windSpeedMetresPerSecond;
    // Where the wind comes from, clockwise from north (90 = from the east), as
    // sources and meteorologists give it; absent when calm or variable.
    std::optional<double> windBearingDegrees;
    std::optional<int> cloudOktas; // 0 clear .. 8 overcast
    std::optional<UtcTime> observedAt;
    std::optional<DayForecast> tomorrow;

    // True when it holds a measured value, not only names and times.
    bool measuresAnything() const
    {
        return temperatureCelsius || windSpeedMetresPerSecond || windBearingDegrees || cloudOktas;
    }
};

} // namespace core::weather
