#include "core/weather/Conversion.h"

#include "core/weather/Attribution.h"
#include "core/weather/ClientrawTxt.h"
#include "core/weather/ForecastJson.h"
#include "core/weather/Metar.h"
#include "core/weather/NationalServiceJson.h"
#include "core/weather/ObservationAge.h"
#include "core/weather/RealtimeTxt.h"
#include "core/weather/RecordBuilder.h"

namespace core::weather {

namespace {

std::optional<Observation> observation(BodyKind kind, std::string_view text, std::chrono::sys_seconds now)
{
    switch (kind) {
    case BodyKind::MetarFile:
    case BodyKind::MetarReport:
        return readMetar(text, now);
    case BodyKind::ForecastJson:
        return readForecastJson(text).now;
    case BodyKind::TenMinuteJson:
        return readTenMinuteJson(text, now);
    case BodyKind::RealtimeTxt:
        return readRealtimeTxt(text);
    case BodyKind::ClientrawTxt:
        return readClientrawTxt(text, now);
    case BodyKind::WeatherRecord:
    case BodyKind::GeocodingJson:
    case BodyKind::StationListJson:
    case BodyKind::WarningsXml:
    case BodyKind::Unrecognised:
        break;
    }
    return std::nullopt;
}

// What the answer was, after "Přišla …" / "Přišel …".
std::string_view arrived(BodyKind kind)
{
    switch (kind) {
    case BodyKind::MetarFile:
    case BodyKind::MetarReport:
        return "Přišla zpráva METAR";
    case BodyKind::ForecastJson:
        return "Přišla předpověď pro místo";
    case BodyKind::TenMinuteJson:
        return "Přišla desetiminutová data stanice";
    case BodyKind::RealtimeTxt:
        return "Přišel soubor realtime.txt";
    case BodyKind::ClientrawTxt:
        return "Přišel soubor clientraw.txt";
    case BodyKind::GeocodingJson:
    case BodyKind::StationListJson:
    case BodyKind::WarningsXml:
    case BodyKind::WeatherRecord:
    case BodyKind::Unrecognised:
        break;
    }
    return "Přišla odpověď";
}

} // namespace

Conversion convertBody(std::string_view body, std::string_view contentType, const StationContext &station,
                       std::chrono::sys_seconds now)
{
    Recognition recognition = recogniseBody(body, contentType);
    Conversion conversion;
    conversion.kind = recognition.kind;
    switch (recognition.kind) {
    case BodyKind::WeatherRecord:
        conversion.record = std::string(body);
        return conversion;
    case BodyKind::Unrecognised:
        conversion.refusal = std::move(recognition.whatCameBack);
        return conversion;
    case BodyKind::GeocodingJson:
        conversion.refusal = "Místo údajů o počasí přišel výsledek hledání místa.";
        return conversion;
    case BodyKind::StationListJson:
        conversion.refusal = "Místo údajů o počasí přišel seznam stanic.";
        return conversion;
    case BodyKind::WarningsXml:
        conversion.refusal = "Místo údajů o počasí přišly výstrahy před nebezpečnými jevy.";
        return conversion;
    default:
        break;
    }
    const std::optional<Observation> read = observation(recognition.kind, recognition.text, now);
    if (!read || !read->measuresAnything()) {
        conversion.refusal = std::string(arrived(recognition.kind)) + ", ale bez jediného údaje o počasí.";
        return conversion;
    }
    if (read->observedAt) {
        if (const auto why = notCurrentBecause(*read->observedAt, now)) {
            conversion.refusal = std::string(arrived(recognition.kind)) + *why;
            conversion.notCurrent = true;
            return conversion;
        }
    }
    conversion.record = buildRecord(*read, attributionFor(recognition.kind, station.address), station.listName);
    return conversion;
}

} // namespace core::weather
