#include "core/weather/ForecastJson.h"

#include "core/weather/IsoTime.h"
#include "core/weather/Json.h"
#include "core/weather/Plausible.h"
#include "core/weather/PresentWeather.h"

#include <cmath>

namespace core::weather {

namespace {

constexpr std::size_t kMostDays = 16;

// A group of values ("current" or "daily") with the units it came in.
struct Section
{
    std::optional<json::Element> values;
    std::optional<json::Element> units;

    std::optional<std::string_view> unit(std::string_view name) const { return json::text(json::member(units, name)); }

    std::optional<double> celsius(std::optional<double> value, std::string_view name) const
    {
        const auto given = unit(name);
        if (!value || !given)
            return std::nullopt;
        if (*given == "°C")
            return plausibleCelsius(value);
        if (*given == "°F")
            return plausibleCelsius(celsiusFromFahrenheit(*value));
        return std::nullopt;
    }

    std::optional<double> metresPerSecond(std::optional<double> value, std::string_view name) const
    {
        const auto given = unit(name);
        if (!value || !given)
            return std::nullopt;
        if (*given == "m/s")
            return plausibleWindSpeed(value);
        if (*given == "km/h")
            return plausibleWindSpeed(*value * kMetresPerSecondPerKilometrePerHour);
        // The API writes its mph so.
        if (*given == "mp/h")
            return plausibleWindSpeed(*value * kMetresPerSecondPerMilePerHour);
        if (*given == "kn")
            return plausibleWindSpeed(*value * kMetresPerSecondPerKnot);
        return std::nullopt;
    }
};

std::optional<int> weatherCode(std::optional<double> value)
{
    if (!value || *value < 0 || *value > 99 || *value != std::floor(*value))
        return std::nullopt;
    return int(*value);
}

Observation current(const Section &section, std::optional<json::Element> root)
{
    const auto value = [&](std::string_view name) { return json::number(json::member(section.values, name)); };
    Observation now;
    now.temperatureCelsius = section.celsius(value("temperature_2m"), "temperature_2m");
    now.windSpeedMetresPerSecond = section.metresPerSecond(value("wind_speed_10m"), "wind_speed_10m");
    now.windBearingDegrees = plausibleBearing(value("wind_direction_10m"));
    now.gustsMetresPerSecond = section.metresPerSecond(value("wind_gusts_10m"), "wind_gusts_10m");
    now.cloudOktas = oktasFromPercent(value("cloud_cover"));
    if (const auto code = weatherCode(value("weather_code")))
        now.presentWeather = presentWeatherForCode(*code);
    const auto offset = json::number(json::member(root, "utc_offset_seconds"));
    const auto time = json::text(json::member(section.values, "time"));
    if (time && offset && std::abs(*offset) <= 26 * 3600)
        now.observedAt = utcFromIsoText(*time, int(*offset));
    return now;
}

std::vector<DayForecast> days(const Section &section)
{
    const auto column = [&](std::string_view name) { return json::array(json::member(section.values, name)); };
    const auto dates = column("time");
    const auto codes = column("weather_code");
    const auto highest = column("temperature_2m_max");
    const auto lowest = column("temperature_2m_min");
    const auto wind = column("wind_speed_10m_max");
    const auto bearing = column("wind_direction_10m_dominant");

    std::vector<DayForecast> read;
    for (std::size_t i = 0; dates && i < kMostDays; ++i) {
        const auto date = json::at(dates, i);
        if (!date)
            break;
        DayForecast day;
        if (const auto text = json::text(date); text && isIsoDate(*text))
            day.date = *text;
        day.weatherCode = weatherCode(json::number(json::at(codes, i)));
        day.highestCelsius = section.celsius(json::number(json::at(highest, i)), "temperature_2m_max");
        day.lowestCelsius = section.celsius(json::number(json::at(lowest, i)), "temperature_2m_min");
        day.strongestWindMetresPerSecond =
            section.metresPerSecond(json::number(json::at(wind, i)), "wind_speed_10m_max");
        day.windBearingDegrees = plausibleBearing(json::number(json::at(bearing, i)));
        read.push_back(day);
    }
    return read;
}

} // namespace

ForecastDocument readForecastJson(std::string_view text)
{
    const auto root = json::parse(text);
    ForecastDocument document;
    document.now = current({json::member(root, "current"), json::member(root, "current_units")}, root);
    document.days = days({json::member(root, "daily"), json::member(root, "daily_units")});
    if (document.days.size() > 1)
        document.now.tomorrow = document.days[1];
    return document;
}

} // namespace core::weather
