#include "core/weather/Attribution.h"

#include "core/weather/Utf8Text.h"

namespace core::weather {

namespace {

constexpr std::size_t kLongestHost = 120;

// "http://user:secret@meteo.example.cz:8080/data/realtime.txt" → the scheme
// and the host with its port: "http://meteo.example.cz:8080/".
Attribution stationServer(std::string_view address)
{
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos)
        return {};
    const std::string_view scheme = address.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https")
        return {};
    std::string_view host = address.substr(schemeEnd + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    if (const std::size_t at = host.rfind('@'); at != std::string_view::npos)
        host.remove_prefix(at + 1);
    const std::string clean = printableText(host, kLongestHost);
    if (clean.empty() || clean.find(' ') != std::string::npos)
        return {};
    return {"Zdroj: " + clean, std::string(scheme) + "://" + clean + "/"};
}

} // namespace

Attribution attributionFor(BodyKind kind, std::string_view address)
{
    switch (kind) {
    case BodyKind::MetarFile:
    case BodyKind::MetarReport:
        // Public domain; credited all the same.
        return {"Zdroj: NOAA National Weather Service", "https://www.weather.gov/"};
    case BodyKind::ForecastJson:
    case BodyKind::GeocodingJson:
        // CC BY 4.0: name, licence, and that the values were changed (rounded, put into words).
        return {"Zdroj: Open-Meteo.com, CC BY 4.0, upraveno", "https://open-meteo.com/"};
    case BodyKind::TenMinuteJson:
    case BodyKind::StationListJson:
    case BodyKind::WarningsXml:
        return {"Zdroj: ČHMÚ, CC BY 4.0, upraveno", "https://opendata.chmi.cz/"};
    case BodyKind::RealtimeTxt:
    case BodyKind::ClientrawTxt:
        return stationServer(address);
    case BodyKind::WeatherRecord:
    case BodyKind::Unrecognised:
        break;
    }
    return {};
}

} // namespace core::weather
