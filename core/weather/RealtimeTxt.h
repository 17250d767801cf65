#pragma once

#include "core/weather/Observation.h"
#include "core/weather/Plausible.h"

#include <optional>
#include <string_view>

// realtime.txt: one line of blank-separated values, numbered from 1: 1 the
// date (dd/mm/yy, the separator as the station's system writes it), 2 the
// time (hh:mm:ss), both in the station's local time; 3 the temperature, 6 the
// average wind speed, 8 its bearing (0 calm, 360 north), 14 the wind unit
// (m/s, mph, km/h, kts), 15 the temperature unit (C, F), 41 the highest gust
// of the last ten minutes. "NULL" stands for a missing value; decimals may
// use a comma. It names no station and says nothing of clouds.
namespace core::weather {

// What one unit of a wind unit of the file is in metres per second.
inline std::optional<double> realtimeWindUnit(std::string_view unit)
{
    if (unit == "m/s")
        return 1.0;
    if (unit == "mph")
        return kMetresPerSecondPerMilePerHour;
    if (unit == "km/h")
        return kMetresPerSecondPerKilometrePerHour;
    if (unit == "kts")
        return kMetresPerSecondPerKnot;
    return std::nullopt;
}

// The station's local time is taken to be the computer's own time zone.
Observation readRealtimeTxt(std::string_view text);

} // namespace core::weather
