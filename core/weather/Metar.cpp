#include "core/weather/Metar.h"

#include "core/weather/AirportNames.h"
#include "core/weather/MetarFraming.h"
#include "core/weather/ObservationTime.h"
#include "core/weather/Plausible.h"
#include "core/weather/PresentWeather.h"
#include "core/weather/TextScan.h"

#include <algorithm>
#include <array>
#include <vector>

namespace core::weather {

namespace {

bool endsReadableGroups(std::string_view group)
{
    return group == "RMK" || group == "NOSIG" || group == "BECMG" || group == "TEMPO";
}

struct Wind
{
    std::optional<double> speed;
    std::optional<double> bearing;
    std::optional<double> gusts;
};

// "24012KT", "VRB03MPS", "27015G25KMH", "00000KT". A direction that is
// neither VRB nor a bearing of at most 360 makes it no wind group.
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
    std::optional<unsigned> gusts;
    if (const std::size_t gust = group.find('G'); gust != std::string_view::npos) {
        const std::string_view digits = group.substr(gust + 1);
        gusts = digits.size() >= 2 ? digitsValue(digits, 3) : std::nullopt;
        if (!gusts)
            return std::nullopt;
        group = group.substr(0, gust);
    }
    if (group.size() < 5 || group.size() > 6)
        return std::nullopt;
    const std::string_view direction = group.substr(0, 3);
    const auto speed = digitsValue(group.substr(3), 3);
    const bool variable = direction == "VRB";
    const auto bearing = digitsValue(direction, 3);
    if (!speed || (!variable && !(bearing && *bearing <= 360)))
        return std::nullopt;
    Wind read;
    read.speed = plausibleWindSpeed(*speed * toMetresPerSecond);
    if (!variable && read.speed && *read.speed > 0)
        read.bearing = *bearing;
    if (gusts)
        read.gusts = plausibleWindSpeed(*gusts * toMetresPerSecond);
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
        return rest.size() >= 3 && (digitsValue(rest.substr(0, 3), 3) || rest.substr(0, 3) == "///");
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
    const auto degrees = text.size() == 2 ? digitsValue(text, 2) : std::nullopt;
    if (!degrees)
        return std::nullopt;
    const int value = int(*degrees);
    return minus ? -value : value;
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

// The report's time: the file's time line, else its own day of the month.
std::optional<std::chrono::sys_seconds> observedAt(std::optional<std::chrono::sys_seconds> filedAt,
                                                   std::string_view dayAndTime, std::chrono::sys_seconds now)
{
    if (filedAt)
        return filedAt;
    const auto named = metarDayAndTime(dayAndTime);
    return named ? latestUtcOnDayOfMonth(named->day, named->timeOfDay, now) : std::nullopt;
}

} // namespace

Observation readMetar(std::string_view text, std::chrono::sys_seconds now)
{
    const auto filedAt = metarFileTime(firstLine(text));
    // A long report may go on in the next line.
    const std::vector<std::string_view> groups = metarReportGroups(filedAt ? afterFirstLine(text) : text);
    Observation read;
    if (groups.empty())
        return read;
    read.stationCode = std::string(groups[0]);
    if (const auto name = czechAirportName(groups[0]))
        read.stationName = std::string(*name);
    read.observedAt = observedAt(filedAt, groups[1], now);

    bool windRead = false;
    bool temperatureRead = false;
    std::string weather;
    const auto readGroup = [&](std::string_view group) {
        if (!windRead) {
            if (const auto reported = wind(group)) {
                read.windSpeedMetresPerSecond = reported->speed;
                read.windBearingDegrees = reported->bearing;
                read.gustsMetresPerSecond = reported->gusts;
                windRead = true;
                return;
            }
        }
        if (const auto oktas = cloudOktas(group)) {
            read.cloudOktas = std::max(read.cloudOktas.value_or(0), *oktas);
            return;
        }
        if (const auto words = presentWeatherWords(group)) {
            weather += (weather.empty() ? "" : ", ") + *words;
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
    if (!weather.empty())
        read.presentWeather = weather;
    return read;
}

} // namespace core::weather
