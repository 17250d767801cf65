#pragma once

#include "core/weather/Observation.h"

#include <string_view>

// clientraw.txt: one line of blank-separated values, numbered from 0: 0 the
// literal 12345, 1 the average wind speed in knots, 3 its direction, 4 the
// temperature in °C, 32 the station's name with '_' for blanks and the time
// after a '-' ("Horni_Becva-14:05:07"). "-" stands for a missing value. It
// says nothing of clouds.
namespace core::weather {

bool isClientrawTxt(std::string_view text);

Observation readClientrawTxt(std::string_view text);

} // namespace core::weather
