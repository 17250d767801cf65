#pragma once

#include <optional>
#include <string_view>

namespace core::weather {

// The Czech name of an airport that issues METAR reports, by its ICAO code
// in capitals; nothing for airports without a name here.
std::optional<std::string_view> czechAirportName(std::string_view icao);

} // namespace core::weather
