#pragma once

// The plain C interface of zdk-weather.so, the part of zdk that reads the
// weather sources' documents. It needs the JSON parser and the shared C++
// runtime, which zdk itself does without: zdk loads it only for an answer
// that is not already a `|` record. Texts are UTF-8; what the module hands
// out, it frees itself.

#include <cstddef>

extern "C" {

struct ZdkWeatherAnswer
{
    const char *body;
    std::size_t bodySize;
    const char *contentType;
    const char *listName; // the user's name for the station; may be empty
    const char *address; // the address fetched
    long long now; // seconds since 1970 in UTC: the moment the observation must be current at
};

struct ZdkWeatherResult
{
    int kind; // a core::weather::BodyKind
    char *record; // nothing when the answer holds no weather
    std::size_t recordSize;
    char *refusal; // then: the Czech sentence saying what came instead
    int notCurrent; // the refusal is of an observation too old or from the future
};

// Fills result; false when it could not (no memory).
typedef bool (*ZdkWeatherConvert)(const ZdkWeatherAnswer *answer, ZdkWeatherResult *result);
typedef void (*ZdkWeatherRelease)(ZdkWeatherResult *result);
// The shortest time between two fetches that the answer's source allows, in seconds; 0: none.
typedef long long (*ZdkWeatherInterval)(const char *body, std::size_t bodySize, const char *contentType);
// Tomorrow's sentence from the forecast API's answer for a place, as result's
// record; false when the answer has none.
typedef bool (*ZdkWeatherTomorrow)(const char *body, std::size_t bodySize, ZdkWeatherResult *result);
// Where a station of the national service's station list lies; false when
// the list does not name it.
typedef bool (*ZdkWeatherStationPlace)(const char *body, std::size_t bodySize, const char *stationId,
                                       double *latitude, double *longitude);
}

inline constexpr const char *kWeatherModuleName = "zdk-weather.so";
inline constexpr const char *kConvertSymbol = "zdk_weather_convert";
inline constexpr const char *kReleaseSymbol = "zdk_weather_release";
inline constexpr const char *kIntervalSymbol = "zdk_weather_interval";
inline constexpr const char *kTomorrowSymbol = "zdk_weather_tomorrow";
inline constexpr const char *kStationPlaceSymbol = "zdk_weather_station_place";
