#include "core/weather/ClientrawTxt.h"

#include "core/weather/Plausible.h"
#include "core/weather/TextScan.h"

#include <algorithm>
#include <vector>

namespace core::weather {

namespace {

constexpr std::size_t kValuesRead = 33; // 0 to 32
constexpr std::size_t kStationName = 32;

std::optional<double> number(const std::vector<std::string_view> &values, std::size_t n)
{
    if (n >= values.size() || values[n] == "-")
        return std::nullopt;
    return parseDecimal(values[n], true);
}

// "Horni_Becva-14:05:07" → "Horni Becva".
std::optional<std::string> stationName(const std::vector<std::string_view> &values)
{
    if (kStationName >= values.size() || values[kStationName] == "-")
        return std::nullopt;
    std::string_view name = values[kStationName];
    if (const std::size_t dash = name.rfind('-'); dash != std::string_view::npos) {
        const std::string_view time = name.substr(dash + 1);
        const bool timeLike = time.find(':') != std::string_view::npos
            && std::all_of(time.begin(), time.end(), [](char c) { return (c >= '0' && c <= '9') || c == ':'; });
        if (timeLike)
            name = name.substr(0, dash);
    }
    std::string words(name);
    std::replace(words.begin(), words.end(), '_', ' ');
    if (words.empty())
        return std::nullopt;
    return words;
}

} // namespace

bool isClientrawTxt(std::string_view text)
{
    const std::vector<std::string_view> values = splitAtBlanks(firstLine(text), 2);
    return !values.empty() && values[0] == "12345";
}

Observation readClientrawTxt(std::string_view text)
{
    const std::vector<std::string_view> values = splitAtBlanks(firstLine(text), kValuesRead);
    Observation read;
    if (values.empty() || values[0] != "12345")
        return read;
    if (const auto knots = number(values, 1))
        read.windSpeedMetresPerSecond = plausibleWindSpeed(*knots * kMetresPerSecondPerKnot);
    read.windBearingDegrees = plausibleBearing(number(values, 3));
    read.temperatureCelsius = plausibleCelsius(number(values, 4));
    read.stationName = stationName(values);
    return read;
}

} // namespace core::weather
