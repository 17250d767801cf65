#pragma once

#include "core/weather/ShortForms.h"

#include <QString>
#include <optional>

// Where a station lies, as far as its parameters tell: the place a forecast
// is made for.
struct StationPlace
{
    double latitude = 0; // degrees north
    double longitude = 0; // degrees east

    bool operator==(const StationPlace &) const = default;
};

// The place that a station's parameters (the downloader's parameter text)
// name by their first parameter: a poloha: short form; a forecast-API address
// on the server and path of the shipped template or of `templates` with
// latitude and longitude in its query; or an airport of the shipped METAR list,
// as a metar: short form or a METAR file's address. Nothing for any other
// station: a record, a station's own file, a national-service station.
std::optional<StationPlace> placeOfStation(const QString &parameters, const core::weather::AddressTemplates &templates);

// Two stations within about 100 m of each other stand for one place: a place
// found by name lies where the search puts the town, and the short forms
// keep four decimals (about ten metres).
bool isSamePlace(const StationPlace &one, const StationPlace &other);

// A place written as the short forms write it, "49.3387,17.9962": latitude
// and longitude in degrees with a decimal point. Nothing for any other text.
std::optional<StationPlace> placeFromText(const QString &text);

// Degrees as the short forms write them: a decimal point, at most four
// decimals (about ten metres), no trailing zeros: "49.3387", "18", "-0.5".
QString degreesText(double degrees);

// The place for people: "49,3387° s. š., 17,9962° v. d.".
QString placeDescription(const StationPlace &place);

// The place as placeFromText reads it: "49.3387,17.9962".
QString placeText(const StationPlace &place);

// The station parameters for a place: "poloha:49.3387,17.9962".
QString placeParameters(const StationPlace &place);
