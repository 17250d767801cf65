#pragma once

#include <string>
#include <string_view>

namespace core::weather {

// What an answer holds, told from its bytes alone (never from the host it
// came from).
enum class BodyKind {
    WeatherRecord, // already a `|` record: one line, a '|' in it, no markup
    MetarFile, // a station's METAR file: time line, then the report
    MetarReport, // a bare METAR report
    ForecastJson, // the open forecast API's answer for a place
    GeocodingJson, // its place search
    TenMinuteJson, // a national-service station's ten-minute values
    StationListJson, // the national service's station list
    WarningsXml, // the national service's warnings in force (a CAP 1.2 alert)
    RealtimeTxt,
    ClientrawTxt,
    Unrecognised, // an HTML page, binary data, nothing at all …
};

struct Recognition
{
    BodyKind kind = BodyKind::Unrecognised;
    // What was recognised: the body without a byte order mark and without
    // blank lines around it. The readers get this, so that they read what
    // the recogniser saw.
    std::string_view text;
    // For an unrecognised body: one Czech sentence saying what came back
    // instead of weather, for the user's eyes.
    std::string whatCameBack;
};

// `contentType` is the HTTP Content-Type when known; it only serves to call
// pictures, sound and archives binary, since stations often serve their
// records under any type. A body with a zero byte anywhere is binary. The
// sources' own formats are told before the shape of a `|` record, so that a
// '|' in a free-text field of theirs does not make them one.
Recognition recogniseBody(std::string_view body, std::string_view contentType = {});

} // namespace core::weather
