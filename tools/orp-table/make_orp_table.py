#!/usr/bin/env python3
"""Makes the table of ORP boundaries that the program ships
(data/orp/hranice-orp.txt) from a simplified GeoJSON copy of them.

    make_orp_table.py SOURCE.geojson > data/orp/hranice-orp.txt

The source used: orp.json of the public repository DataRozhlas/corona-map, a
simplified copy (239 KB) of the ORP boundaries of ArcČR 500 (ARCDATA PRAHA,
Zeměměřický úřad of ČÚZK, ČSÚ), whose licence is CC BY 4.0. Its features carry NAZ_ORP (the name) and KOD, which
numbers each kraj's ORPs alphabetically after the kraj's NUTS 3 digits
(Brno 6403, Praha 0). The warnings name an ORP by its CISORP code (ČSÚ code
list 65: Brno 6203, Praha 1100): the same alphabetical number after the
kraj's own two digits, which differ for four kraje. Coordinates in Web
Mercator (EPSG:3857) or degrees (EPSG:4326) are written as degrees to five
decimals (about a metre).
"""
import json
import math
import sys

# KOD's kraj digits that CISORP writes otherwise; Praha is one ORP.
KRAJ_DIGITS = {"20": "21", "63": "61", "64": "62", "80": "81"}
PRAHA = ("0", "1100")
# Codes checked against the warnings documents and the code list.
KNOWN = {"1100": "Praha", "4202": "Děčín", "6203": "Brno", "6201": "Blansko", "3209": "Plzeň",
         "5205": "Hradec Králové", "5309": "Pardubice"}
EARTH_RADIUS = 6378137.0


def cisorp(kod):
    if kod == PRAHA[0]:
        return PRAHA[1]
    if len(kod) != 4 or not kod.isdigit():
        raise SystemExit("unexpected KOD %r" % kod)
    return KRAJ_DIGITS.get(kod[:2], kod[:2]) + kod[2:]


def degrees(x, y, mercator):
    if not mercator:
        return y, x
    latitude = math.degrees(2 * math.atan(math.exp(y / EARTH_RADIUS)) - math.pi / 2)
    return latitude, math.degrees(x / EARTH_RADIUS)


def rings(geometry):
    if geometry["type"] == "Polygon":
        return geometry["coordinates"]
    if geometry["type"] == "MultiPolygon":
        return [ring for polygon in geometry["coordinates"] for ring in polygon]
    raise SystemExit("unexpected geometry %s" % geometry["type"])


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        collection = json.load(source)
    features = collection["features"]
    first = rings(features[0]["geometry"])[0][0]
    mercator = abs(first[0]) > 180
    orps = []
    for feature in features:
        properties = feature["properties"]
        code = cisorp(str(properties["KOD"]))
        orps.append((code, properties["NAZ_ORP"], rings(feature["geometry"])))
    names = {code: name for code, name, _ in orps}
    if len(names) != len(orps) or len(orps) != 206:
        raise SystemExit("expected 206 ORPs with distinct codes, found %d (%d codes)" % (len(orps), len(names)))
    for code, name in KNOWN.items():
        if names.get(code) != name:
            raise SystemExit("%s should be %s, is %s" % (code, name, names.get(code)))

    print("# Hranice obcí s rozšířenou působností (ORP), zjednodušené, pro výstrahy ČHMÚ.")
    print("# Zdroj: ArcČR 500 (ARCDATA PRAHA, ZÚ/ČÚZK, ČSÚ), CC BY 4.0, zjednodušená kopie")
    print("# orp.json z DataRozhlas/corona-map; vytvořeno tools/orp-table/make_orp_table.py.")
    print("# orp <kód CISORP> <název>; ring <zeměpisná šířka>,<délka> … (každý obvod i otvor zvlášť)")
    for code, name, boundary in sorted(orps):
        print("orp %s %s" % (code, name))
        for ring in boundary:
            corners = ("%.5f,%.5f" % degrees(x, y, mercator) for x, y in ring)
            print("ring " + " ".join(corners))


if __name__ == "__main__":
    main()
