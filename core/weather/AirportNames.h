#pragma once

#include <optional>
#include <string_view>

namespace core::weather {

// The Czech name of an airport that issues METAR reports, by its ICAO code
// in capitals; nothing for airports without a name here.
std::optional<std::string_view> czechAirportName(std::string_view icao);

struct AirportPosition
{
    double latitude = 0; // degrees north
    double longitude = 0; // degrees east
};

// Where the same airports lie: their reference points as the Czech
// aeronautical information publication gives them, for a forecast of the
// airport's place.
std::optional<AirportPosition> czechAirportPosition(std::string_view icao);

} // namespace core::weather
