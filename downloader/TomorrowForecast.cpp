#include "downloader/TomorrowForecast.h"

#include "downloader/CachedFetch.h"
#include "downloader/WeatherConversion.h"

#include "core/record/Record.h"
#include "core/weather/AirportNames.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using core::weather::ShortFormKind;

// "49.3387", "-0.5": a decimal point whatever the locale, no trailing zeros.
std::string degreesText(double degrees)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", degrees);
    std::string result(text);
    while (result.back() == '0')
        result.pop_back();
    if (result.back() == '.')
        result.pop_back();
    return result;
}

std::string upperAscii(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return upper;
}

std::optional<StationPosition> positionOf(const core::weather::ShortForm &station,
                                          const core::weather::AddressTemplates &templates,
                                          const core::HttpOptions &options)
{
    if (station.kind == ShortFormKind::Metar) {
        const auto airport = core::weather::czechAirportPosition(upperAscii(station.value));
        if (!airport)
            return std::nullopt;
        return StationPosition{airport->latitude, airport->longitude};
    }
    if (station.kind != ShortFormKind::NationalStation)
        return std::nullopt;
    const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    const CachedAnswer list = cachedGet(core::weather::stationListAddress(templates, today), options);
    if (!list.response)
        return std::nullopt;
    return nationalStationPosition(list.response->body, std::string(station.value));
}

} // namespace

std::string withTomorrowForecast(std::string record, std::string_view stationParameter,
                                 const core::weather::AddressTemplates &templates, const core::HttpOptions &options)
{
    const std::optional<core::weather::ShortForm> station = core::weather::shortFormOf(stationParameter);
    if (!station || !core::extractField(record, '|', core::field::kForecast).empty())
        return record;
    try {
        const std::optional<StationPosition> place = positionOf(*station, templates, options);
        if (!place)
            return record;
        const std::string address = core::weather::forecastAddress(degreesText(place->latitude),
                                                                   degreesText(place->longitude), 2, templates);
        const CachedAnswer forecast = cachedGet(address, options);
        if (!forecast.response)
            return record;
        if (const std::optional<std::string> sentence = tomorrowSentence(forecast.response->body))
            return core::withField(record, core::field::kForecast, *sentence);
    } catch (const WeatherModuleMissing &) {
        // Loaded already for the reading; a module that went since gives no forecast.
    }
    return record;
}
