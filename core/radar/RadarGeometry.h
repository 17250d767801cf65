#pragma once

#include "core/radar/GeoPoint.h"

// Where a pixel of the radar composite lies. The picture is in Web Mercator
// (EPSG:3857): longitude runs evenly across it, latitude by the Mercator
// formula down it. Its data fill the lower left; a band along the top and the
// right holds the title and the colour scale (see README.md).
namespace core::radar {

struct GeoBounds
{
    double west = 0;
    double south = 0;
    double east = 0;
    double north = 0;

    bool contains(GeoPoint point) const
    {
        return point.latitude >= south && point.latitude <= north && point.longitude >= west
            && point.longitude <= east;
    }
};

// Pixels counted from the picture's top left corner, right and down; pixel
// (c, r) covers c ≤ x < c + 1, r ≤ y < r + 1, its centre at (c + ½, r + ½).
struct PixelPoint
{
    double x = 0;
    double y = 0;
};

// The whole pixels of the data area: left ≤ column < right, top ≤ row < bottom.
struct PixelBox
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool contains(int column, int row) const { return column >= left && column < right && row >= top && row < bottom; }
};

class RadarGeometry
{
public:
    // The national composite as published: 680 × 460 pixels.
    static RadarGeometry composite();

    RadarGeometry(int width, int height, GeoBounds picture, GeoBounds data);

    int width() const { return m_width; }
    int height() const { return m_height; }
    GeoBounds picture() const { return m_picture; }
    GeoBounds data() const { return m_data; }
    PixelBox dataPixels() const { return m_dataPixels; }

    PixelPoint pixelOf(GeoPoint point) const;
    GeoPoint pointOf(PixelPoint pixel) const;
    GeoPoint centreOf(int column, int row) const { return pointOf({column + 0.5, row + 0.5}); }

private:
    int m_width;
    int m_height;
    GeoBounds m_picture;
    GeoBounds m_data;
    PixelBox m_dataPixels;
};

} // namespace core::radar
