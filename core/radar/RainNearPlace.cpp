#include "core/radar/RainNearPlace.h"

#include "core/radar/RadarColours.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace core::radar {

namespace {

constexpr double kKilometresPerDegreeOfLatitude = 111.195;

// The box of latitudes and longitudes that holds every point within `reach`.
GeoBounds boundsAround(GeoPoint place, double reach)
{
    const double latitude = reach / kKilometresPerDegreeOfLatitude;
    const double longitude = latitude / std::cos(place.latitude * std::numbers::pi / 180);
    return {place.longitude - longitude, place.latitude - latitude, place.longitude + longitude,
            place.latitude + latitude};
}

bool fits(const RgbaImage &image, const RadarGeometry &geometry)
{
    return image.width == geometry.width() && image.height == geometry.height()
        && image.bytes.size() == std::size_t(image.width) * std::size_t(image.height) * 4;
}

bool isEcho(const RgbaImage &image, int column, int row)
{
    const std::size_t at = (std::size_t(row) * std::size_t(image.width) + std::size_t(column)) * 4;
    return dbzOfPixel(image.bytes[at], image.bytes[at + 1], image.bytes[at + 2], image.bytes[at + 3]).has_value();
}

} // namespace

std::optional<double> nearestEchoKilometres(const RgbaImage &image, const RadarGeometry &geometry, GeoPoint place,
                                            double reach)
{
    if (!fits(image, geometry))
        return std::nullopt;
    const GeoBounds around = boundsAround(place, reach);
    const PixelPoint topLeft = geometry.pixelOf({around.north, around.west});
    const PixelPoint bottomRight = geometry.pixelOf({around.south, around.east});
    const PixelBox data = geometry.dataPixels();
    const int left = std::max(data.left, int(std::floor(topLeft.x)));
    const int right = std::min(data.right, int(std::ceil(bottomRight.x)));
    const int top = std::max(data.top, int(std::floor(topLeft.y)));
    const int bottom = std::min(data.bottom, int(std::ceil(bottomRight.y)));

    std::optional<double> nearest;
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            if (!isEcho(image, column, row))
                continue;
            const double distance = kilometresBetween(place, geometry.centreOf(column, row));
            if (distance <= reach && (!nearest || distance < *nearest))
                nearest = distance;
        }
    }
    return nearest;
}

RainNearby rainNear(const RgbaImage &image, const RadarGeometry &geometry, GeoPoint place)
{
    if (!fits(image, geometry))
        return RainNearby::Unknown;
    const auto nearest = nearestEchoKilometres(image, geometry, place, kAroundKilometres);
    if (nearest)
        return *nearest <= kNearKilometres ? RainNearby::Within10Km : RainNearby::Within30Km;
    // Dry only where the radar saw the whole circle.
    const GeoBounds around = boundsAround(place, kAroundKilometres);
    const bool seenWhole = geometry.data().contains({around.south, around.west})
        && geometry.data().contains({around.north, around.east});
    return seenWhole ? RainNearby::Dry : RainNearby::Unknown;
}

std::string rainNearLine(RainNearby rain)
{
    switch (rain) {
    case RainNearby::Within10Km:
        return "Radar: srážky do 10 km";
    case RainNearby::Within30Km:
        return "Radar: srážky do 30 km";
    case RainNearby::Dry:
    case RainNearby::Unknown:
        break;
    }
    return {};
}

} // namespace core::radar
