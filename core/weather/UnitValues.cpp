#include "core/weather/UnitValues.h"

#include "core/weather/Plausible.h"

#include <cmath>
#include <initializer_list>

namespace core::weather {

namespace {

struct Unit
{
    std::string_view name;
    double factor; // what one of it is in the program's unit
};

std::optional<double> scaled(std::optional<double> value, std::string_view unit, std::initializer_list<Unit> units)
{
    for (const Unit &known : units) {
        if (value && unit == known.name)
            return *value * known.factor;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> inCelsius(std::optional<double> value, std::string_view unit)
{
    if (value && unit == "°F")
        return plausibleCelsius(celsiusFromFahrenheit(*value));
    return plausibleCelsius(scaled(value, unit, {{"°C", 1}}));
}

std::optional<double> inMetresPerSecond(std::optional<double> value, std::string_view unit)
{
    return plausibleWindSpeed(scaled(value, unit,
                                     {{"m/s", 1},
                                      {"km/h", kMetresPerSecondPerKilometrePerHour},
                                      {"mph", kMetresPerSecondPerMilePerHour},
                                      {"kn", kMetresPerSecondPerKnot}}));
}

std::optional<double> inMillimetres(std::optional<double> value, std::string_view unit)
{
    return plausiblePrecipitation(scaled(value, unit, {{"mm", 1}, {"inch", 25.4}}));
}

std::optional<double> inPercent(std::optional<double> value, std::string_view unit)
{
    return plausiblePercent(scaled(value, unit, {{"%", 1}}));
}

std::optional<double> inDegrees(std::optional<double> value, std::string_view unit)
{
    return plausibleBearing(scaled(value, unit, {{"°", 1}}));
}

std::optional<int> weatherCodeOf(std::optional<double> value, std::string_view unit)
{
    const auto code = scaled(value, unit, {{"wmo code", 1}});
    if (!code || *code < 0 || *code > 99 || *code != std::floor(*code))
        return std::nullopt;
    return int(*code);
}

} // namespace core::weather
