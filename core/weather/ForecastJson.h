#pragma once

#include "core/weather/Observation.h"

#include <string_view>
#include <vector>

// The open forecast API's answer for a place (JSON): `current` with
// temperature_2m, wind_speed_10m, wind_direction_10m, wind_gusts_10m,
// cloud_cover (%), weather_code (WMO) and time (local, `utc_offset_seconds`
// ahead of UTC); `daily` with arrays by
// day: time, weather_code (WMO), temperature_2m_max, temperature_2m_min,
// wind_speed_10m_max, wind_direction_10m_dominant. Units are taken from
// `current_units` and `daily_units`; a value in a unit not known here, or
// without one, is not read.
namespace core::weather {

struct ForecastDocument
{
    Observation now; // tomorrow is the second day, when there is one
    std::vector<DayForecast> days;
};

// At most 16 days, as many as the API gives.
ForecastDocument readForecastJson(std::string_view text);

} // namespace core::weather
