#include "core/weather/HourlyJson.h"

#include "core/weather/IsoTime.h"
#include "core/weather/Json.h"
#include "core/weather/UnitValues.h"

#include <cmath>

namespace core::weather {

namespace {

using namespace std::chrono;

// 16 days, the most the API forecasts, and a day to spare.
constexpr std::size_t kMostHours = 17 * 24;
constexpr int kLargestOffset = 26 * 3600;

std::optional<sys_seconds> momentOf(std::optional<json::Element> time, std::optional<int> offset)
{
    if (const auto seconds = json::number(time)) {
        // Beyond the years 1970 to 2200 it is no forecast.
        if (*seconds < 0 || *seconds > 7.3e9 || *seconds != std::floor(*seconds))
            return std::nullopt;
        return sys_seconds(std::chrono::seconds(static_cast<long long>(*seconds)));
    }
    const auto text = json::text(time);
    return text && offset ? utcFromIsoText(*text, *offset) : std::nullopt;
}

} // namespace

HourlyForecast readHourlyJson(std::string_view text)
{
    const auto root = json::parse(text);
    const auto values = json::member(root, "hourly");
    const auto units = json::member(root, "hourly_units");
    const auto column = [&](std::string_view name) { return json::array(json::member(values, name)); };
    const auto unit = [&](std::string_view name) { return json::text(json::member(units, name)).value_or(""); };

    HourlyForecast forecast;
    const auto offsetValue = json::number(json::member(root, "utc_offset_seconds"));
    const std::optional<int> offset = offsetValue && std::abs(*offsetValue) <= kLargestOffset
        ? std::optional<int>(int(*offsetValue))
        : std::nullopt;
    forecast.zoneName = json::text(json::member(root, "timezone")).value_or("");
    const auto named = zone::TimeZone::named(forecast.zoneName);
    forecast.zoneKnown = named.has_value();
    const zone::TimeZone zone = named ? *named : zone::TimeZone::fixed(offset.value_or(0));

    const auto times = column("time");
    const auto temperature = column("temperature_2m");
    const auto precipitation = column("precipitation");
    const auto probability = column("precipitation_probability");
    const auto code = column("weather_code");
    const auto cloud = column("cloud_cover");
    const auto speed = column("wind_speed_10m");
    const auto bearing = column("wind_direction_10m");
    for (std::size_t i = 0; i < kMostHours; ++i) {
        const auto time = json::at(times, i);
        if (!time)
            break;
        const auto at = momentOf(time, offset);
        // An hour out of order or twice is a fault of the answer: it is left out.
        if (!at || (!forecast.hours.empty() && *at <= forecast.hours.back().at))
            continue;
        const auto number = [&](const std::optional<json::Array> &array) { return json::number(json::at(array, i)); };
        ForecastHour hour;
        hour.at = *at;
        hour.local = zone.local(*at);
        hour.temperatureCelsius = inCelsius(number(temperature), unit("temperature_2m"));
        hour.precipitationMillimetres = inMillimetres(number(precipitation), unit("precipitation"));
        hour.precipitationProbabilityPercent = inPercent(number(probability), unit("precipitation_probability"));
        hour.weatherCode = weatherCodeOf(number(code), unit("weather_code"));
        hour.cloudCoverPercent = inPercent(number(cloud), unit("cloud_cover"));
        hour.windSpeedMetresPerSecond = inMetresPerSecond(number(speed), unit("wind_speed_10m"));
        hour.windBearingDegrees = inDegrees(number(bearing), unit("wind_direction_10m"));
        forecast.hours.push_back(hour);
    }
    return forecast;
}

} // namespace core::weather
