#pragma once

#include "core/weather/Observation.h"

#include <string_view>

// realtime.txt: one line of blank-separated values, numbered from 1: 3 the
// temperature, 6 the average wind speed, 8 its bearing (0 calm, 360 north),
// 14 the wind unit (m/s, mph, km/h, kts), 15 the temperature unit (C, F).
// "NULL" stands for a missing value; decimals may use a comma. It names no
// station and says nothing of clouds.
namespace core::weather {

// One line whose 14th and 15th values are units as above.
bool isRealtimeTxt(std::string_view text);

Observation readRealtimeTxt(std::string_view text);

} // namespace core::weather
