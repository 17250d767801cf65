#include "viewer/reading/RepeatedReading.h"

namespace {

// As long as a reading may be before it counts as stale with periodic updates off.
constexpr qint64 kWithoutUpdatesMs = 60 * 60 * 1000;

bool sameValues(const Reading &a, const Reading &b)
{
    return a.station == b.station && a.temperature == b.temperature && a.windDirection == b.windDirection
        && a.windSpeed == b.windSpeed && a.cloudiness == b.cloudiness;
}

} // namespace

bool repeatsLastKept(const Reading &reading, const std::optional<Reading> &lastKept,
                     std::optional<qint64> periodSeconds)
{
    if (!lastKept || !sameValues(reading, *lastKept))
        return false;
    const qint64 sinceMs = lastKept->at.msecsTo(reading.at);
    const qint64 periodMs = periodSeconds ? *periodSeconds * 1000 : kWithoutUpdatesMs;
    return sinceMs >= 0 && sinceMs < periodMs;
}
