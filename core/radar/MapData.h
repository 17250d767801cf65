#pragma once

#include "core/radar/GeoPoint.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The map under the radar's echoes, as shipped in the Data folder (UTF-8,
// one item a line, fields split by ';', '#' starts a comment line):
//   hranice-cr.csv      the border as a closed line: latitude;longitude
//   krajska-mesta.csv   the regional capitals: name;latitude;longitude
namespace core::radar {

inline constexpr std::string_view kBorderFile = "hranice-cr.csv";
inline constexpr std::string_view kCapitalsFile = "krajska-mesta.csv";

struct MapPlace
{
    std::string name;
    GeoPoint point;
};

// Nothing when a line is not of the form, so that a damaged file shows as
// such instead of as a wrong map.
std::optional<std::vector<GeoPoint>> readBorder(std::string_view text);
std::optional<std::vector<MapPlace>> readPlaces(std::string_view text);

} // namespace core::radar
