#include "viewer/reading/MeasurementInterval.h"

#include "core/weather/Attribution.h"

namespace {

using core::weather::BodyKind;
using std::chrono::minutes;

struct SourceInterval
{
    const char *shortForm;
    BodyKind kind;
    minutes interval;
};

constexpr SourceInterval kSources[] = {
    {"metar", BodyKind::MetarFile, minutes(60)},
    {"poloha", BodyKind::ForecastJson, minutes(15)},
    {"chmu", BodyKind::TenMinuteJson, minutes(10)},
};
constexpr minutes kStationFiles(10);

} // namespace

std::chrono::minutes measurementInterval(const QString &stationParameters, const QString &linkAddress)
{
    const QString first = stationParameters.trimmed().section(u' ', 0, 0);
    const QString shortForm = first.section(u':', 0, 0).toLower();
    for (const SourceInterval &source : kSources) {
        if (first.contains(u':') && shortForm == QLatin1String(source.shortForm))
            return source.interval;
    }
    for (const SourceInterval &source : kSources) {
        const std::string credited = core::weather::attributionFor(source.kind, {}).linkAddress;
        if (!linkAddress.isEmpty() && linkAddress.trimmed() == QString::fromStdString(credited))
            return source.interval;
    }
    return kStationFiles;
}
