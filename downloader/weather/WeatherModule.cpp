// zdk-weather.so: the weather conversion of core behind a C interface, so
// that no C++ object crosses between zdk and the module (each has a C++
// runtime of its own) and no exception leaves it.
#include "downloader/weather/WeatherModuleApi.h"

#include "core/weather/Conversion.h"
#include "core/weather/ForecastJson.h"
#include "core/weather/NationalServiceJson.h"
#include "core/weather/Politeness.h"
#include "core/weather/RecordBuilder.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

#define ZDK_WEATHER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

char *copied(std::string_view text)
{
    auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy) {
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
    }
    return copy;
}

} // namespace

ZDK_WEATHER_EXPORT bool zdk_weather_convert(const ZdkWeatherAnswer *answer, ZdkWeatherResult *result)
{
    *result = {};
    try {
        const core::weather::Conversion conversion = core::weather::convertBody(
            std::string_view(answer->body, answer->bodySize), answer->contentType, {answer->listName, answer->address},
            std::chrono::sys_seconds(std::chrono::seconds(answer->now)));
        result->kind = int(conversion.kind);
        result->notCurrent = conversion.notCurrent;
        if (conversion.record) {
            result->record = copied(*conversion.record);
            result->recordSize = conversion.record->size();
            return result->record != nullptr;
        }
        result->refusal = copied(conversion.refusal);
        return result->refusal != nullptr;
    } catch (...) {
        return false;
    }
}

ZDK_WEATHER_EXPORT void zdk_weather_release(ZdkWeatherResult *result)
{
    std::free(result->record);
    std::free(result->refusal);
    *result = {};
}

ZDK_WEATHER_EXPORT long long zdk_weather_interval(const char *body, std::size_t bodySize, const char *contentType)
{
    try {
        const auto kind = core::weather::recogniseBody(std::string_view(body, bodySize), contentType).kind;
        return core::weather::politenessFor(kind).shortestInterval.count();
    } catch (...) {
        return 0;
    }
}

ZDK_WEATHER_EXPORT bool zdk_weather_tomorrow(const char *body, std::size_t bodySize, ZdkWeatherResult *result)
{
    *result = {};
    try {
        const auto forecast = core::weather::readForecastJson(std::string_view(body, bodySize));
        if (!forecast.now.tomorrow)
            return false;
        const std::string sentence =
            core::weather::wording::tomorrowSentence(core::weather::tomorrowWords(*forecast.now.tomorrow));
        if (sentence.empty())
            return false;
        result->record = copied(sentence);
        result->recordSize = sentence.size();
        return result->record != nullptr;
    } catch (...) {
        return false;
    }
}

ZDK_WEATHER_EXPORT bool zdk_weather_station_place(const char *body, std::size_t bodySize, const char *stationId,
                                                  double *latitude, double *longitude)
{
    try {
        for (const auto &station : core::weather::readStationListJson(std::string_view(body, bodySize))) {
            if (station.id == stationId) {
                *latitude = station.latitude;
                *longitude = station.longitude;
                return true;
            }
        }
    } catch (...) {
    }
    return false;
}
