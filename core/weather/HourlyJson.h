#pragma once

#include "core/zone/TimeZone.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The `hourly` block of the forecast API's answer (the hourly page's request,
// hourlyForecastAddress): arrays by hour of time (UNIX seconds, or local ISO
// times `utc_offset_seconds` ahead of UTC), temperature_2m, precipitation,
// precipitation_probability, weather_code, cloud_cover, wind_speed_10m and
// wind_direction_10m, each in the unit `hourly_units` names.
namespace core::weather {

struct ForecastHour
{
    std::chrono::sys_seconds at; // UTC
    zone::LocalTime local; // as the place's clocks show it
    std::optional<double> temperatureCelsius;
    // What falls in the hour that ends at `at`, and how likely more than 0.1 mm is.
    std::optional<double> precipitationMillimetres;
    std::optional<double> precipitationProbabilityPercent;
    std::optional<int> weatherCode; // WMO
    std::optional<double> cloudCoverPercent;
    std::optional<double> windSpeedMetresPerSecond;
    // Where the wind comes from, clockwise from north (90 = from the east).
    std::optional<double> windBearingDegrees;
};

struct HourlyForecast
{
    // The place's zone as the answer names it ("Europe/Prague"). When the
    // system's zone database does not know it, the local times keep the
    // answer's one offset (`utc_offset_seconds`) and zoneKnown is false.
    std::string zoneName;
    bool zoneKnown = false;
    std::vector<ForecastHour> hours; // in time order, each hour once
};

HourlyForecast readHourlyJson(std::string_view text);

} // namespace core::weather
