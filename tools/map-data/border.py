#!/usr/bin/env python3
"""Writes the Czech border that the radar page draws (data/Data/hranice-cr.csv)
from Natural Earth's countries at 1:50 million, which are in the public domain:

    https://www.naturalearthdata.com/downloads/50m-cultural-vectors/
    (ne_50m_admin_0_countries; as GeoJSON in the nvkelso/natural-earth-vector
    repository on GitHub, geojson/ne_50m_admin_0_countries.geojson)

    border.py ne_50m_admin_0_countries.geojson > data/Data/hranice-cr.csv

The outline is thinned with the Douglas-Peucker method to points no more than
TOLERANCE degrees off the original line: about a kilometre, a pixel of the
radar picture, so that the line drawn stays where the original lies.
"""
import json
import math
import sys

COUNTRY = "CZE"
TOLERANCE = 0.01

HEADER = """\
# Státní hranice Česka jako uzavřená lomená čára: zeměpisná šířka;délka ve stupních (WGS 84).
# Zdroj: Natural Earth, Admin 0 - Countries 1:50m (volné dílo), zjednodušeno skriptem tools/map-data/border.py.
"""


def distance_to_segment(point, start, end):
    """How far the point lies from the segment, in degrees as drawn flat."""
    (x, y), (x1, y1), (x2, y2) = point, start, end
    dx, dy = x2 - x1, y2 - y1
    if dx == 0 and dy == 0:
        return math.hypot(x - x1, y - y1)
    t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (x1 + t * dx), y - (y1 + t * dy))


def thinned(points, tolerance):
    """Douglas-Peucker: the first and last point stay, and whatever lies further off the line between them."""
    if len(points) < 3:
        return list(points)
    farthest, index = 0.0, 0
    for i in range(1, len(points) - 1):
        distance = distance_to_segment(points[i], points[0], points[-1])
        if distance > farthest:
            farthest, index = distance, i
    if farthest <= tolerance:
        return [points[0], points[-1]]
    return thinned(points[:index + 1], tolerance)[:-1] + thinned(points[index:], tolerance)


def outline(countries, code):
    for feature in countries["features"]:
        if feature["properties"].get("ADM0_A3") == code:
            geometry = feature["geometry"]
            if geometry["type"] != "Polygon":
                sys.exit(f"{code} is no single polygon: {geometry['type']}")
            return geometry["coordinates"][0]
    sys.exit(f"{code} is not among the countries")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as source:
        ring = outline(json.load(source), COUNTRY)
    # A closed ring thins as two halves, so that both ends are kept.
    half = len(ring) // 2
    points = thinned(ring[:half + 1], TOLERANCE)[:-1] + thinned(ring[half:], TOLERANCE)
    sys.stdout.write(HEADER)
    for longitude, latitude in points:
        sys.stdout.write(f"{latitude:.6f};{longitude:.6f}\n")


if __name__ == "__main__":
    main()
