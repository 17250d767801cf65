#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace core::weather {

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
    std::optional<double> gustsMetresPerSecond;
    std::optional<int> cloudOktas; // 0 clear .. 8 overcast
    // What falls or hangs in the air, in Czech words: "slabé sněžení, kouřmo".
    std::optional<std::string> presentWeather;
    // When it was measured, in UTC. A source that gives only part of the date
    // gets the latest moment that fits, as the reader was told "now".
    std::optional<std::chrono::sys_seconds> observedAt;
    std::optional<DayForecast> tomorrow;

    // True when it holds a measured value, not only names and times.
    bool measuresAnything() const
    {
        return temperatureCelsius || windSpeedMetresPerSecond || windBearingDegrees || gustsMetresPerSecond
            || cloudOktas || presentWeather;
    }
};

} // namespace core::weather
