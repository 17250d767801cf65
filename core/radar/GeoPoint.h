#pragma once

// A place on the earth in degrees (WGS 84): north and east are positive.
namespace core::radar {

struct GeoPoint
{
    double latitude = 0;
    double longitude = 0;
};

// Along the earth's surface, on a sphere of the earth's mean radius: within
// half a per cent at the distances a radar image spans.
double kilometresBetween(GeoPoint a, GeoPoint b);

} // namespace core::radar
