#include "core/weather/RealtimeTxt.h"

#include "core/weather/Plausible.h"
#include "core/weather/TextScan.h"

#include <vector>

namespace core::weather {

namespace {

// Past the last value read here; the rest of the line is never needed.
constexpr std::size_t kValuesRead = 15;

struct Values
{
    std::vector<std::string_view> byNumber;

    // Value n, counted from 1.
    std::string_view operator[](std::size_t n) const { return n <= byNumber.size() ? byNumber[n - 1] : ""; }

    std::optional<double> number(std::size_t n) const
    {
        const std::string_view text = (*this)[n];
        if (text == "NULL")
            return std::nullopt;
        return parseDecimal(text, true);
    }
};

Values values(std::string_view text)
{
    return {splitAtBlanks(firstLine(text), kValuesRead)};
}

std::optional<double> metresPerSecondPerUnit(std::string_view unit)
{
    if (unit == "m/s")
        return 1.0;
    if (unit == "mph")
        return kMetresPerSecondPerMilePerHour;
    if (unit == "km/h")
        return kMetresPerSecondPerKilometrePerHour;
    if (unit == "kts")
        return kMetresPerSecondPerKnot;
    return std::nullopt;
}

bool isTemperatureUnit(std::string_view unit)
{
    return unit == "C" || unit == "F";
}

} // namespace

bool isRealtimeTxt(std::string_view text)
{
    const Values line = values(text);
    return metresPerSecondPerUnit(line[14]) && isTemperatureUnit(line[15])
        && afterFirstLine(text).find_first_not_of(" \t\r\n") == std::string_view::npos;
}

Observation readRealtimeTxt(std::string_view text)
{
    const Values line = values(text);
    Observation read;
    if (const auto temperature = line.number(3); temperature && isTemperatureUnit(line[15]))
        read.temperatureCelsius =
            plausibleCelsius(line[15] == "F" ? celsiusFromFahrenheit(*temperature) : *temperature);
    if (const auto perUnit = metresPerSecondPerUnit(line[14]); perUnit) {
        if (const auto speed = line.number(6))
            read.windSpeedMetresPerSecond = plausibleWindSpeed(*speed * *perUnit);
    }
    // A bearing of 0 is how the file says the air is still; north is 360.
    if (const auto bearing = line.number(8); bearing && *bearing != 0)
        read.windBearingDegrees = plausibleBearing(bearing);
    return read;
}

} // namespace core::weather
