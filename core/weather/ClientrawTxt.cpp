#include "core/weather/ClientrawTxt.h"

#include "core/weather/DecimalText.h"
#include "core/weather/ObservationTime.h"
#include "core/weather/Plausible.h"
#include "core/weather/TextScan.h"

#include <algorithm>
#include <vector>

namespace core::weather {

namespace {

constexpr std::size_t kValuesRead = 37; // 0 to 36
constexpr std::size_t kHour = 29;
constexpr std::size_t kStationName = 32;
constexpr std::size_t kDay = 35;

struct Values
{
    std::vector<std::string_view> byNumber;

    // Value n, counted from 0; "-" and a missing value read as empty.
    std::string_view operator[](std::size_t n) const
    {
        return n < byNumber.size() && byNumber[n] != "-" ? byNumber[n] : "";
    }

    std::optional<double> number(std::size_t n) const { return parseDecimal((*this)[n], true); }
    std::optional<unsigned> whole(std::size_t n) const { return digitsValue((*this)[n], 2); }
};

bool isClockText(std::string_view text)
{
    return text.find(':') != std::string_view::npos
        && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == ':'; });
}

// "Horni_Becva-14:05:07" or "Horni_Becva-2:05:07_PM" → "Horni Becva".
std::optional<std::string> stationName(std::string_view name)
{
    if (const std::size_t dash = name.rfind('-'); dash != std::string_view::npos) {
        std::string_view time = name.substr(dash + 1);
        for (const std::string_view half : {"_AM", "_PM", "_am", "_pm"}) {
            if (time.ends_with(half))
                time.remove_suffix(half.size());
        }
        if (isClockText(time))
            name = name.substr(0, dash);
    }
    std::string words(name);
    std::replace(words.begin(), words.end(), '_', ' ');
    if (words.empty())
        return std::nullopt;
    return words;
}

std::optional<std::chrono::sys_seconds> observedAt(const Values &values, std::chrono::sys_seconds now)
{
    const auto hour = values.whole(kHour);
    const auto minute = values.whole(kHour + 1);
    const auto second = values.whole(kHour + 2);
    const auto day = values.whole(kDay);
    const auto month = values.whole(kDay + 1);
    const auto clock = hour && minute && second ? clockTime(*hour, *minute, *second) : std::nullopt;
    if (!clock || !day || !month)
        return std::nullopt;
    return latestLocalOnDay(*month, *day, *clock, now);
}

} // namespace

Observation readClientrawTxt(std::string_view text, std::chrono::sys_seconds now)
{
    const Values values{splitAtBlanks(firstLine(text), kValuesRead)};
    Observation read;
    if (values[0] != "12345")
        return read;
    if (const auto knots = values.number(1))
        read.windSpeedMetresPerSecond = plausibleWindSpeed(*knots * kMetresPerSecondPerKnot);
    if (const auto knots = values.number(2))
        read.gustsMetresPerSecond = plausibleWindSpeed(*knots * kMetresPerSecondPerKnot);
    read.windBearingDegrees = plausibleBearing(values.number(3));
    read.temperatureCelsius = plausibleCelsius(values.number(4));
    read.stationName = stationName(values[kStationName]);
    read.observedAt = observedAt(values, now);
    return read;
}

} // namespace core::weather
