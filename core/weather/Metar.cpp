#include "core/weather/Metar.h"

#include "core/weather/AirportNames.h"
#include "core/weather/Plausible.h"
#include "core/weather/TextScan.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace core::weather {

namespace {

// A report has a few dozen groups; anything past this is not part of one.
constexpr std::size_t kMostGroups = 128;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

int number(std::string_view digits)
{
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

bool isIcaoCode(std::string_view group)
{
    return group.size() == 4 && isUpper(group[0])
        && std::all_of(group.begin() + 1, group.end(), [](char c) { return isUpper(c) || isDigit(c); });
}

// "151230Z": day 15, 12:30 UTC.
std::optional<UtcTime> dayAndTime(std::string_view group)
{
    if (group.size() != 7 || group[6] != 'Z' || !allDigits(group.substr(0, 6)))
        return std::nullopt;
    UtcTime at;
    at.day = number(group.substr(0, 2));
    at.hour = number(group.substr(2, 2));
    at.minute = number(group.substr(4, 2));
    if (at.day < 1 || at.day > 31 || at.hour > 23 || at.minute > 59)
        return std::nullopt;
    return at;
}

// "2024/01/15 12:30"
std::optional<UtcTime> fileTime(std::string_view line)
{
    line = trimBlanks(line);
    if (line.size() != 16 || line[4] != '/' || line[7] != '/' || line[10] != ' ' || line[13] != ':')
        return std::nullopt;
    const std::array<std::string_view, 5> parts = {line.substr(0, 4), line.substr(5, 2), line.substr(8, 2),
                                                   line.substr(11, 2), line.substr(14, 2)};
    if (!std::all_of(parts.begin(), parts.end(), allDigits))
        return std::nullopt;
    const UtcTime at{number(parts[0]), number(parts[1]), number(parts[2]), number(parts[3]), number(parts[4])};
    if (at.month < 1 || at.month > 12 || at.day < 1 || at.day > 31 || at.hour > 23 || at.minute > 59)
        return std::nullopt;
    return at;
}

// The groups from the station's code on, or nothing when the text does not
// begin like a report.
std::vector<std::string_view> reportGroups(std::string_view text)
{
    std::vector<std::string_view> groups = splitAtBlanks(text, kMostGroups);
    std::size_t start = 0;
    if (start < groups.size() && (groups[start] == "METAR" || groups[start] == "SPECI"))
        ++start;
    if (start < groups.size() && groups[start] == "COR")
        ++start;
    if (start + 1 >= groups.size() || !isIcaoCode(groups[start]) || !dayAndTime(groups[start + 1]))
        return {};
    groups.erase(groups.begin(), groups.begin() + std::ptrdiff_t(start));
    return groups;
}

bool endsReadableGroups(std::string_view group)
{
    return group == "RMK" || group == "NOSIG" || group == "BECMG" || group == "TEMPO";
}

struct Wind
{
    std::optional<double> speed;
    std::optional<double> bearing;
};

// "24012KT", "VRB03MPS", "27015G25KMH", "00000KT".
std::optional<Wind> wind(std::string_view group)
{
    double toMetresPerSecond = 0;
    if (group.ends_with("KT")) {
        toMetresPerSecond = kMetresPerSecondPerKnot;
        group.remove_suffix(2);
    } else if (group.ends_with("MPS")) {
        toMetresPerSecond = 1;
        group.remove_suffix(3);
    } else if (group.ends_with("KMH")) {
        toMetresPerSecond = kMetresPerSecondPerKilometrePerHour;
        group.remove_suffix(3);
    } else {
        return std::nullopt;
    }
    if (const std::size_t gust = group.find('G'); gust != std::string_view::npos) {
        const std::string_view gustSpeed = group.substr(gust + 1);
        if (gustSpeed.size() < 2 || gustSpeed.size() > 3 || !allDigits(gustSpeed))
            return std::nullopt;
        group = group.substr(0, gust);
    }
    if (group.size() < 5 || group.size() > 6)
        return std::nullopt;
    const std::string_view direction = group.substr(0, 3);
    const std::string_view speed = group.substr(3);
    if (!allDigits(speed) || (direction != "VRB" && !allDigits(direction)))
        return std::nullopt;
    Wind read;
    read.speed = plausibleWindSpeed(number(speed) * toMetresPerSecond);
    if (direction != "VRB" && read.speed && *read.speed > 0)
        read.bearing = plausibleBearing(number(direction));
    return read;
}

// Eighths of the sky a cloud group stands for. BKN (5 to 7 eighths) counts as
// 6, so that it reads "oblačno".
std::optional<int> cloudOktas(std::string_view group)
{
    if (group == "CAVOK" || group == "SKC" || group == "CLR" || group == "NSC" || group == "NCD")
        return 0;
    const auto height = [](std::string_view rest) {
        // A layer's height, perhaps with its kind (CB, TCU) or slashes after it.
        return rest.size() >= 3 && (allDigits(rest.substr(0, 3)) || rest.substr(0, 3) == "///");
    };
    if (group.starts_with("VV") && height(group.substr(2)) && group.size() == 5)
        return 8;
    static constexpr std::array<std::pair<std::string_view, int>, 4> covers = {{
        {"FEW", 2},
        {"SCT", 4},
        {"BKN", 6},
        {"OVC", 8},
    }};
    for (const auto &[cover, oktas] : covers) {
        if (group.starts_with(cover) && height(group.substr(3)) && group.size() <= 9)
            return oktas;
    }
    return std::nullopt;
}

// "M05" is -5, "12" is 12.
std::optional<double> signedDegrees(std::string_view text)
{
    const bool minus = text.starts_with('M');
    if (minus)
        text.remove_prefix(1);
    if (text.size() != 2 || !allDigits(text))
        return std::nullopt;
    return minus ? -number(text) : number(text);
}

// "M05/M07", "12/08", "M00/", "///M02": the first half is the temperature.
bool isTemperatureGroup(std::string_view group, std::optional<double> *celsius)
{
    const std::size_t slash = group.find('/');
    if (slash == std::string_view::npos || slash == 0)
        return false;
    const std::string_view air = group.substr(0, slash);
    const std::string_view dewPoint = group.substr(slash + 1);
    const auto temperatureLike = [](std::string_view half) { return half == "//" || signedDegrees(half); };
    if (!temperatureLike(air) || !(dewPoint.empty() || temperatureLike(dewPoint)))
        return false;
    *celsius = plausibleCelsius(signedDegrees(air));
    return true;
}

} // namespace

bool isMetarReport(std::string_view text)
{
    return !reportGroups(firstLine(text)).empty();
}

bool isMetarFile(std::string_view text)
{
    return fileTime(firstLine(text)) && isMetarReport(afterFirstLine(text));
}

Observation readMetar(std::string_view text)
{
    const std::optional<UtcTime> filedAt = fileTime(firstLine(text));
    const std::vector<std::string_view> groups = reportGroups(filedAt ? afterFirstLine(text) : text);
    Observation read;
    if (groups.empty())
        return read;
    read.stationCode = std::string(groups[0]);
    if (const auto name = czechAirportName(groups[0]))
        read.stationName = std::string(*name);
    read.observedAt = filedAt ? filedAt : dayAndTime(groups[1]);

    bool windRead = false;
    bool temperatureRead = false;
    const auto readGroup = [&](std::string_view group) {
        if (!windRead) {
            if (const auto reported = wind(group)) {
                read.windSpeedMetresPerSecond = reported->speed;
                read.windBearingDegrees = reported->bearing;
                windRead = true;
                return;
            }
        }
        if (const auto oktas = cloudOktas(group)) {
            read.cloudOktas = std::max(read.cloudOktas.value_or(0), *oktas);
            return;
        }
        std::optional<double> celsius;
        if (!temperatureRead && isTemperatureGroup(group, &celsius)) {
            read.temperatureCelsius = celsius;
            temperatureRead = true;
        }
    };
    for (std::size_t i = 2; i < groups.size() && !endsReadableGroups(groups[i]); ++i) {
        std::string_view group = groups[i];
        // '=' closes a report as sent over the wire.
        const bool last = group.ends_with('=');
        if (last)
            group.remove_suffix(1);
        if (group == "NIL")
            break;
        readGroup(group);
        if (last)
            break;
    }
    return read;
}

} // namespace core::weather
