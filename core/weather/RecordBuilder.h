#pragma once

#include "core/weather/Observation.h"
#include "core/weather/Wording.h"

#include <string>
#include <string_view>

namespace core::weather {

// Who to credit for the data, as its licence asks: the status-bar link.
struct Attribution
{
    std::string linkText; // "Zdroj: …"
    std::string linkAddress; // the source's own address
};

// The record's wind angle for a wind from the given bearing. Sources give
// the meteorological bearing (clockwise from north, where the wind comes
// from); the record counts counter-clockwise from east, as the viewer's pie
// draws it: angle = (90 − bearing) mod 360, so north 0° → 90, east 90° → 0,
// south 180° → 270, west 270° → 180.
int recordAngle(double bearingDegrees);

// Rounded half away from zero: 2.5 → "3", -2.5 → "-3", -0.4 → "0" (never "-0").
std::string wholeNumber(double value);

// Tomorrow's sentence parts from a day of a forecast: its lowest temperature
// in the morning, its highest in the afternoon.
wording::Tomorrow tomorrowWords(const DayForecast &day);

// The `|` record of an observation. Field 1 is `listName` when not empty (the
// user's own name for the station), else the source's name, else its code.
// Field 2 is empty when the wind is calm or variable; field 5 holds the Czech
// cloudiness word; fields 8 and 10 the attribution; field 9 tomorrow's
// sentence; 11 the time of the observation in UTC ("2026-12-18T04:30:00+00:00"),
// 12 the gusts, 13 the present weather in Czech words, 14 the bearing the wind
// comes from as the source gives it, rounded (empty as field 2 is). Every
// field the source did not give is empty; the record ends after the last
// optional field given.
std::string buildRecord(const Observation &observation, const Attribution &attribution, std::string_view listName);

} // namespace core::weather
