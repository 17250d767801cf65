#pragma once

#include "core/Error.h"
#include "core/weather/BodyKind.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The answer as a window, a file or the clipboard takes it. A `|` record
// passes as it came (up to a zero byte, as records always were) without more
// ado; every other answer is read whole by zdk-weather.so, which is loaded
// only then (see weather/WeatherModuleApi.h).
struct Converted
{
    core::weather::BodyKind kind = core::weather::BodyKind::Unrecognised;
    // The record: a `|` record byte for byte as it came, else one made from the answer.
    std::optional<std::string> record;
    // Without a record: one Czech sentence saying what came instead.
    std::string refusal;
    // The refusal is of weather that is not current at the moment asked for.
    bool notCurrent = false;
};

// zdk-weather.so cannot be loaded: the message names where it was looked for and why.
class WeatherModuleMissing : public core::Error
{
public:
    using Error::Error;
};

// listName is the user's name for the station, which wins over the source's;
// the observation must be current at `now`. Raises WeatherModuleMissing.
Converted convertAnswer(std::string_view body, std::string_view contentType, const std::string &listName,
                        const std::string &address, std::chrono::sys_seconds now);

// The shortest time between two fetches that the answer's source allows;
// zero for a `|` record. Raises WeatherModuleMissing.
std::chrono::seconds shortestInterval(std::string_view body, std::string_view contentType);

// Tomorrow's sentence from the forecast API's answer for a place; nothing when
// it has none. Raises WeatherModuleMissing.
std::optional<std::string> tomorrowSentence(std::string_view forecast);

struct StationPosition
{
    double latitude = 0;
    double longitude = 0;
};

// Where a station lies, from the national service's station list. Raises WeatherModuleMissing.
std::optional<StationPosition> nationalStationPosition(std::string_view stationList, const std::string &stationId);
