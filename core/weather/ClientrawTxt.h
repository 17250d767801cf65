#pragma once

#include "core/weather/Observation.h"

#include <chrono>
#include <string_view>

// clientraw.txt: one line of blank-separated values, numbered from 0: 0 the
// literal 12345, 1 the average wind speed in knots, 2 the gusts in knots, 3
// the wind's direction, 4 the temperature in °C, 29 to 31 the hour, minute
// and second, 32 the station's name with '_' for blanks and the time after a
// '-' ("Horni_Becva-14:05:07", "Horni_Becva-2:05:07_PM"), 35 the day and 36
// the month, in the station's local time. "-" stands for a missing value. It
// says nothing of clouds.
namespace core::weather {

// The year is the latest that puts the time not after `now` plus a day; the
// station's local time is taken to be the computer's own time zone.
Observation readClientrawTxt(std::string_view text, std::chrono::sys_seconds now);

} // namespace core::weather
