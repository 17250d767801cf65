#include "core/weather/Plausible.h"

#include <cmath>

namespace core::weather {

namespace {

std::optional<double> within(std::optional<double> value, double lowest, double highest)
{
    if (value && *value >= lowest && *value <= highest)
        return value;
    return std::nullopt;
}

} // namespace

std::optional<double> plausibleCelsius(std::optional<double> celsius)
{
    // Beyond the coldest and the hottest air ever measured, with room to spare.
    return within(celsius, -100, 70);
}

std::optional<double> plausibleWindSpeed(std::optional<double> metresPerSecond)
{
    return within(metresPerSecond, 0, 150);
}

std::optional<double> plausiblePrecipitation(std::optional<double> millimetres)
{
    return within(millimetres, 0, 500);
}

std::optional<double> plausiblePercent(std::optional<double> percent)
{
    return within(percent, 0, 100);
}

std::optional<double> plausibleBearing(std::optional<double> degrees)
{
    return within(degrees, 0, 360);
}

std::optional<int> oktasFromPercent(std::optional<double> percent)
{
    const auto cover = within(percent, 0, 100);
    if (!cover)
        return std::nullopt;
    return int(std::floor(*cover / 12.5 + 0.5));
}

double celsiusFromFahrenheit(double fahrenheit)
{
    return (fahrenheit - 32) * 5 / 9;
}

} // namespace core::weather
