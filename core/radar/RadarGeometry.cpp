#include "core/radar/RadarGeometry.h"

#include <cmath>
#include <numbers>

namespace core::radar {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// How far north a latitude lies on a Mercator map, in units of the equator's radian.
double mercatorY(double latitude)
{
    return std::log(std::tan(std::numbers::pi / 4 + latitude * kDegree / 2));
}

double latitudeOfMercatorY(double y)
{
    return (2 * std::atan(std::exp(y)) - std::numbers::pi / 2) / kDegree;
}

} // namespace

RadarGeometry RadarGeometry::composite()
{
    return RadarGeometry(680, 460, {11.267, 48.047, 20.770, 52.167}, {11.267, 48.047, 19.624, 51.458});
}

RadarGeometry::RadarGeometry(int width, int height, GeoBounds picture, GeoBounds data)
    : m_width(width), m_height(height), m_picture(picture), m_data(data)
{
    const PixelPoint topLeft = pixelOf({data.north, data.west});
    const PixelPoint bottomRight = pixelOf({data.south, data.east});
    m_dataPixels = {int(std::lround(topLeft.x)), int(std::lround(topLeft.y)), int(std::lround(bottomRight.x)),
                    int(std::lround(bottomRight.y))};
}

PixelPoint RadarGeometry::pixelOf(GeoPoint point) const
{
    const double across = (point.longitude - m_picture.west) / (m_picture.east - m_picture.west);
    const double down = (mercatorY(m_picture.north) - mercatorY(point.latitude))
        / (mercatorY(m_picture.north) - mercatorY(m_picture.south));
    return {across * m_width, down * m_height};
}

GeoPoint RadarGeometry::pointOf(PixelPoint pixel) const
{
    const double top = mercatorY(m_picture.north);
    const double y = top - pixel.y / m_height * (top - mercatorY(m_picture.south));
    return {latitudeOfMercatorY(y), m_picture.west + pixel.x / m_width * (m_picture.east - m_picture.west)};
}

} // namespace core::radar
