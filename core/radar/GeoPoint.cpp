#include "core/radar/GeoPoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace core::radar {

namespace {

constexpr double kEarthRadiusKilometres = 6371.0088;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

} // namespace

double kilometresBetween(GeoPoint a, GeoPoint b)
{
    const double halfLatitude = std::sin(radians(b.latitude - a.latitude) / 2);
    const double halfLongitude = std::sin(radians(b.longitude - a.longitude) / 2);
    const double chord = halfLatitude * halfLatitude
        + std::cos(radians(a.latitude)) * std::cos(radians(b.latitude)) * halfLongitude * halfLongitude;
    return 2 * kEarthRadiusKilometres * std::asin(std::min(1.0, std::sqrt(chord)));
}

} // namespace core::radar
