#include "core/weather/Politeness.h"

namespace core::weather {

Politeness politenessFor(BodyKind kind)
{
    using std::chrono::hours;
    using std::chrono::minutes;
    switch (kind) {
    case BodyKind::MetarFile:
    case BodyKind::MetarReport:
        return {minutes(30), std::nullopt, "airports report every 30 minutes at most"};
    case BodyKind::ForecastJson:
        return {minutes(15), 10000,
                "current values change every 15 minutes; free use stays under 10,000 calls a day "
                "(5,000 an hour, 600 a minute)"};
    case BodyKind::GeocodingJson:
        return {minutes(0), 10000, "asked only when the user searches; counts towards the same 10,000 a day"};
    case BodyKind::TenMinuteJson:
        return {minutes(10), std::nullopt, "stations measure every 10 minutes"};
    case BodyKind::StationListJson:
        return {hours(24), std::nullopt, "the list is published once a day"};
    case BodyKind::WarningsXml:
        return {minutes(5), std::nullopt,
                "warnings are reissued at irregular times; later fetches ask whether the document changed"};
    case BodyKind::RealtimeTxt:
    case BodyKind::ClientrawTxt:
        return {minutes(1), std::nullopt, "a station's own small server, which sets no terms"};
    case BodyKind::WeatherRecord:
    case BodyKind::Unrecognised:
        break;
    }
    return {};
}

} // namespace core::weather
