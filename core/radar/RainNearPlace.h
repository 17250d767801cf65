#pragma once

#include "core/radar/GeoPoint.h"
#include "core/radar/RadarGeometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace core::radar {

// A decoded picture: width × height pixels of four bytes (red, green, blue,
// alpha), row after row from the top, with nothing between the rows.
struct RgbaImage
{
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> bytes;
};

enum class RainNearby {
    Within10Km,
    Within30Km,
    Dry, // no echo within 30 km
    Unknown, // the picture is not the composite, or the 30 km reach past its data
};

constexpr double kNearKilometres = 10;
constexpr double kAroundKilometres = 30;

// The nearest echo to the place whose pixel's centre lies within `reach`;
// nothing when there is none or the picture's size is not the geometry's.
std::optional<double> nearestEchoKilometres(const RgbaImage &image, const RadarGeometry &geometry, GeoPoint place,
                                            double reach);

RainNearby rainNear(const RgbaImage &image, const RadarGeometry &geometry, GeoPoint place);

// The tooltips' line: "Radar: srážky do 10 km", "Radar: srážky do 30 km", or
// empty when dry or not known.
std::string rainNearLine(RainNearby rain);

} // namespace core::radar
