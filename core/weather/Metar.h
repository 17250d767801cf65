#pragma once

#include "core/weather/Observation.h"

#include <chrono>
#include <string_view>

// METAR aviation weather reports, as a national weather service keeps them
// per station: line 1 the time of the report ("2024/01/15 12:30", UTC), line
// 2 the report ("LKPR 151230Z 24012KT 9999 -SN FEW030 M02/M05 Q1025 NOSIG");
// or a bare report line (see SourceSignature for telling them).
namespace core::weather {

// What the report says up to its remarks or trend: temperature, wind and
// gusts, the present weather in Czech words, the highest cloud cover of all
// layers, the station's code (and its Czech name where known) and the time,
// from line 1 of a file or else from the report's day of the month, the
// latest such day not after `now` plus a day.
Observation readMetar(std::string_view text, std::chrono::sys_seconds now);

} // namespace core::weather
