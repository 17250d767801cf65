#include "core/weather/NationalServiceJson.h"

#include "core/weather/IsoTime.h"
#include "core/weather/Json.h"
#include "core/weather/ObservationAge.h"
#include "core/weather/Plausible.h"
#include "core/weather/Utf8Text.h"

#include <array>

namespace core::weather {

namespace {

constexpr std::size_t kLongestText = 120;
// About 800 stations are listed today.
constexpr std::size_t kMostStations = 10000;

struct Table
{
    std::optional<json::Element> header;
    std::optional<json::Array> rows;
};

Table table(std::string_view text)
{
    const auto data = json::member(json::member(json::parse(text), "data"), "data");
    return {json::member(data, "header"), json::array(json::member(data, "values"))};
}

// The place of each named column in the header, or nothing when one is missing.
template <std::size_t N>
std::optional<std::array<std::size_t, N>> columns(std::string_view header, const std::array<std::string_view, N> &names)
{
    std::array<std::size_t, N> places{};
    std::array<bool, N> found{};
    std::size_t place = 0;
    std::string_view rest = header;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        for (std::size_t i = 0; i < N; ++i) {
            if (name == names[i] && !found[i]) {
                places[i] = place;
                found[i] = true;
            }
        }
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
        ++place;
    }
    for (const bool was : found) {
        if (!was)
            return std::nullopt;
    }
    return places;
}

// A row's cells by column place; a row is short and walked once.
template <std::size_t N>
std::array<std::optional<json::Element>, N> cells(json::Element row, const std::array<std::size_t, N> &places)
{
    std::array<std::optional<json::Element>, N> found{};
    const auto items = json::array(row);
    if (!items)
        return found;
    std::size_t place = 0;
    for (const json::Element item : *items) {
        for (std::size_t i = 0; i < N; ++i) {
            if (places[i] == place)
                found[i] = item;
        }
        ++place;
    }
    return found;
}

struct Latest
{
    std::optional<std::chrono::sys_seconds> at;
    std::optional<double> value;

    void offer(std::chrono::sys_seconds time, double candidate)
    {
        if (!at || time > *at) {
            at = time;
            value = candidate;
        }
    }
};

constexpr std::array<std::string_view, 4> kTenMinuteColumns = {"STATION", "ELEMENT", "DT", "VAL"};
constexpr std::array<std::string_view, 4> kStationListColumns = {"WSI", "FULL_NAME", "GEOGR1", "GEOGR2"};

} // namespace

bool isTenMinuteHeader(std::string_view header)
{
    return columns(header, kTenMinuteColumns).has_value();
}

bool isStationListHeader(std::string_view header)
{
    return columns(header, kStationListColumns).has_value();
}

Observation readTenMinuteJson(std::string_view text, std::chrono::sys_seconds now)
{
    const Table found = table(text);
    const auto places = columns(json::text(found.header).value_or(""), kTenMinuteColumns);
    Observation read;
    if (!places || !found.rows)
        return read;

    Latest temperature, speed, gusts, direction;
    // The file is one station's: the first row names it.
    std::optional<std::string_view> fileStation;
    for (const json::Element row : *found.rows) {
        const auto [station, element, time, value] = cells(row, *places);
        const auto id = json::text(station);
        if (!fileStation && id)
            fileStation = id;
        if (!id || *id != *fileStation)
            continue;
        const auto name = json::text(element).value_or("");
        Latest *latest = name == "T" ? &temperature
            : name == "F"            ? &speed
            : name == "Fmax"         ? &gusts
            : name == "D"            ? &direction
                                     : nullptr;
        if (!latest)
            continue; // most rows: the other elements are not read
        const auto at = json::text(time);
        const auto number = json::number(value);
        const auto utc = at ? utcFromIsoText(*at) : std::nullopt;
        // A row from the future is a fault of the file, not the latest value.
        if (number && utc && *utc <= now + kFurthestAhead)
            latest->offer(*utc, *number);
    }
    if (fileStation)
        read.stationCode = printableText(*fileStation, kLongestText);
    read.temperatureCelsius = plausibleCelsius(temperature.value);
    read.windSpeedMetresPerSecond = plausibleWindSpeed(speed.value);
    read.gustsMetresPerSecond = plausibleWindSpeed(gusts.value);
    read.windBearingDegrees = plausibleBearing(direction.value);
    for (const Latest *latest : {&temperature, &speed, &gusts, &direction}) {
        if (latest->at && (!read.observedAt || *latest->at > *read.observedAt))
            read.observedAt = latest->at;
    }
    return read;
}

std::vector<NationalStation> readStationListJson(std::string_view text)
{
    const Table found = table(text);
    const auto places = columns(json::text(found.header).value_or(""), kStationListColumns);
    std::vector<NationalStation> stations;
    if (!places || !found.rows)
        return stations;
    for (const json::Element row : *found.rows) {
        if (stations.size() == kMostStations)
            break;
        const auto [id, name, longitude, latitude] = cells(row, *places);
        NationalStation station;
        station.id = printableText(json::text(id).value_or(""), kLongestText);
        station.name = printableText(json::text(name).value_or(""), kLongestText);
        const auto east = json::number(longitude);
        const auto north = json::number(latitude);
        if (station.id.empty() || station.name.empty() || !east || !north || *north < -90 || *north > 90 || *east < -180
            || *east > 180)
            continue;
        station.latitude = *north;
        station.longitude = *east;
        stations.push_back(station);
    }
    return stations;
}

} // namespace core::weather
