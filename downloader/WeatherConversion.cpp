#include "downloader/WeatherConversion.h"

#include "downloader/Fetch.h"
#include "downloader/weather/WeatherModuleApi.h"

#include "core/files/Paths.h"
#include "core/layout/ProgramLayout.h"
#include "core/text/Unicode.h"
#include "core/weather/RecordShape.h"

#include <dlfcn.h>

namespace {

struct WeatherModule
{
    ZdkWeatherConvert convert = nullptr;
    ZdkWeatherRelease release = nullptr;
    ZdkWeatherInterval interval = nullptr;
    ZdkWeatherTomorrow tomorrow = nullptr;
    ZdkWeatherStationPlace stationPlace = nullptr;
};

// Beside zdk (a build or a program folder), else where an installation keeps
// it (ZDK_MODULE_FOLDER, relative to the folder of the installed zdk).
WeatherModule loadModule()
{
    const std::string folder = core::paths::absoluteFolder(core::runningExecutable());
    std::string reasons;
    for (const std::string &candidate :
         {folder + '/' + kWeatherModuleName, folder + "/" ZDK_MODULE_FOLDER "/" + kWeatherModuleName}) {
        void *handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char *why = ::dlerror();
            reasons += (reasons.empty() ? "" : "; ") + core::unicode::readUtf8(why ? why : candidate);
            continue;
        }
        WeatherModule module;
        module.convert = reinterpret_cast<ZdkWeatherConvert>(::dlsym(handle, kConvertSymbol));
        module.release = reinterpret_cast<ZdkWeatherRelease>(::dlsym(handle, kReleaseSymbol));
        module.interval = reinterpret_cast<ZdkWeatherInterval>(::dlsym(handle, kIntervalSymbol));
        module.tomorrow = reinterpret_cast<ZdkWeatherTomorrow>(::dlsym(handle, kTomorrowSymbol));
        module.stationPlace = reinterpret_cast<ZdkWeatherStationPlace>(::dlsym(handle, kStationPlaceSymbol));
        if (module.convert && module.release && module.interval && module.tomorrow && module.stationPlace)
            return module;
        reasons += (reasons.empty() ? "" : "; ") + core::unicode::readUtf8(candidate) + ": not zdk's weather module";
        ::dlclose(handle);
    }
    throw WeatherModuleMissing(reasons);
}

// The part of a body that passes as a `|` record: up to its first zero byte.
std::optional<std::string_view> recordPart(std::string_view body, std::string_view contentType)
{
    const std::string_view record = bodyUpToFirstZero(body);
    if (!core::weather::passesAsRecord(record, contentType))
        return std::nullopt;
    return record;
}

// Loaded at the first answer that needs it, and kept for the run.
const WeatherModule &weatherModule()
{
    static const WeatherModule module = loadModule();
    return module;
}

} // namespace

Converted convertAnswer(std::string_view body, std::string_view contentType, const std::string &listName,
                        const std::string &address, std::chrono::sys_seconds now)
{
    if (const auto record = recordPart(body, contentType))
        return {core::weather::BodyKind::WeatherRecord, std::string(*record), {}};
    const WeatherModule &module = weatherModule();
    const std::string type(contentType);
    const ZdkWeatherAnswer answer{body.data(),      body.size(),     type.c_str(),
                                  listName.c_str(), address.c_str(), now.time_since_epoch().count()};
    ZdkWeatherResult result{};
    Converted converted;
    if (!module.convert(&answer, &result)) {
        module.release(&result);
        converted.refusal = "Odpověď nelze převést na záznam: došla paměť.";
        return converted;
    }
    converted.kind = core::weather::BodyKind(result.kind);
    converted.notCurrent = result.notCurrent != 0;
    if (result.record)
        converted.record = std::string(result.record, result.recordSize);
    else if (result.refusal)
        converted.refusal = result.refusal;
    module.release(&result);
    return converted;
}

std::chrono::seconds shortestInterval(std::string_view body, std::string_view contentType)
{
    if (recordPart(body, contentType))
        return std::chrono::seconds(0);
    const std::string type(contentType);
    return std::chrono::seconds(weatherModule().interval(body.data(), body.size(), type.c_str()));
}

std::optional<std::string> tomorrowSentence(std::string_view forecast)
{
    const WeatherModule &module = weatherModule();
    ZdkWeatherResult result{};
    std::optional<std::string> sentence;
    if (module.tomorrow(forecast.data(), forecast.size(), &result) && result.record)
        sentence = std::string(result.record, result.recordSize);
    module.release(&result);
    return sentence;
}

std::optional<StationPosition> nationalStationPosition(std::string_view stationList, const std::string &stationId)
{
    StationPosition position;
    if (!weatherModule().stationPlace(stationList.data(), stationList.size(), stationId.c_str(), &position.latitude,
                                      &position.longitude))
        return std::nullopt;
    return position;
}
