#pragma once

#include "core/weather/Observation.h"

#include <optional>
#include <string_view>

namespace core::weather {

// "2024-01-15T13:15", with optional seconds and an optional 'Z', read as a
// local time `offsetSeconds` ahead of UTC and given back in UTC.
std::optional<UtcTime> utcFromIsoText(std::string_view text, int offsetSeconds = 0);

// "2024-01-15": a calendar date, nothing else.
bool isIsoDate(std::string_view text);

} // namespace core::weather
