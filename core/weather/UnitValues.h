#pragma once

#include <optional>
#include <string_view>

// A value in the unit its source names beside it, in the unit the program
// counts in; nothing for a unit not known here, or without one, as nothing
// is guessed. Implausible values are dropped as well.
namespace core::weather {

// "°C", "°F".
std::optional<double> inCelsius(std::optional<double> value, std::string_view unit);
// "m/s", "km/h", "mph", "kn".
std::optional<double> inMetresPerSecond(std::optional<double> value, std::string_view unit);
// "mm", "inch": an hour's precipitation.
std::optional<double> inMillimetres(std::optional<double> value, std::string_view unit);
// "%".
std::optional<double> inPercent(std::optional<double> value, std::string_view unit);
// "°": where the wind comes from.
std::optional<double> inDegrees(std::optional<double> value, std::string_view unit);
// "wmo code": a whole number of the WMO table, 0 to 99.
std::optional<int> weatherCodeOf(std::optional<double> value, std::string_view unit);

} // namespace core::weather
