#include "viewer/reading/UpdateInterval.h"

#include "platform/IntegerText.h"

#include <limits>

std::optional<qint64> updatePeriodSeconds(const QString &minutes)
{
    const auto m = platform::tryStrToInt(minutes);
    if (!m || *m == 0)
        return std::nullopt;
    const qint64 seconds = qAbs(qint64(*m) * 60);
    if (seconds > std::numeric_limits<int>::max())
        return std::nullopt;
    return seconds;
}
