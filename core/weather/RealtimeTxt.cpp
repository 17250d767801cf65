#include "core/weather/RealtimeTxt.h"

#include "core/weather/DecimalText.h"
#include "core/weather/ObservationTime.h"
#include "core/weather/TextScan.h"

#include <vector>

namespace core::weather {

namespace {

// Past the last value read here; the rest of the line is never needed.
constexpr std::size_t kValuesRead = 41;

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

bool isTemperatureUnit(std::string_view unit)
{
    return unit == "C" || unit == "F";
}

// "15/01/24" (or with '-' or '.') and "13:45:02" (or "13:45"), local time.
std::optional<std::chrono::sys_seconds> observedAt(std::string_view dateText, std::string_view time)
{
    using namespace std::chrono;
    if (dateText.size() != 8 || dateText[2] != dateText[5]
        || (dateText[2] != '/' && dateText[2] != '-' && dateText[2] != '.'))
        return std::nullopt;
    const auto dayOfMonth = digitsValue(dateText.substr(0, 2), 2);
    const auto monthOfYear = digitsValue(dateText.substr(3, 2), 2);
    const auto yearOfCentury = digitsValue(dateText.substr(6, 2), 2);
    const bool withSeconds = time.size() == 8 && time[5] == ':';
    if (!(time.size() == 5 || withSeconds) || time[2] != ':' || !dayOfMonth || !monthOfYear || !yearOfCentury)
        return std::nullopt;
    const auto hour = digitsValue(time.substr(0, 2), 2);
    const auto minute = digitsValue(time.substr(3, 2), 2);
    const auto second = withSeconds ? digitsValue(time.substr(6, 2), 2) : std::optional<unsigned>(0);
    const year_month_day date{year(2000 + int(*yearOfCentury)), month(*monthOfYear), day(*dayOfMonth)};
    const auto clock = hour && minute && second ? clockTime(*hour, *minute, *second) : std::nullopt;
    if (!date.ok() || !clock)
        return std::nullopt;
    return utcFromLocalTime(local_days(date) + *clock);
}

} // namespace

Observation readRealtimeTxt(std::string_view text)
{
    const Values line{splitAtBlanks(firstLine(text), kValuesRead)};
    Observation read;
    if (const auto temperature = line.number(3); temperature && isTemperatureUnit(line[15]))
        read.temperatureCelsius =
            plausibleCelsius(line[15] == "F" ? celsiusFromFahrenheit(*temperature) : *temperature);
    if (const auto perUnit = realtimeWindUnit(line[14])) {
        if (const auto speed = line.number(6))
            read.windSpeedMetresPerSecond = plausibleWindSpeed(*speed * *perUnit);
        if (const auto gusts = line.number(41))
            read.gustsMetresPerSecond = plausibleWindSpeed(*gusts * *perUnit);
    }
    // A bearing of 0 is how the file says the air is still; north is 360.
    if (const auto bearing = line.number(8); bearing && *bearing != 0)
        read.windBearingDegrees = plausibleBearing(bearing);
    read.observedAt = observedAt(line[1], line[2]);
    return read;
}

} // namespace core::weather
