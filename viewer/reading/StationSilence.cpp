#include "viewer/reading/StationSilence.h"

#include "viewer/reading/ReadingStatus.h"

namespace {

constexpr qint64 kWithoutUpdatesMs = 60 * 60 * 1000;

// "12 min", "3 h 5 min": the age's words without "před".
QString durationText(qint64 ms)
{
    return ageText(ms).section(u' ', 1);
}

} // namespace

void StationSilence::chooseStation(const QString &name, qint64 nowMs)
{
    if (name == m_station && m_heardAtMs)
        return;
    m_station = name;
    m_heardAtMs = nowMs;
    m_told = false;
}

std::optional<StationSilence::Notice> StationSilence::updateFailed(qint64 nowMs, std::optional<qint64> periodSeconds,
                                                                   const QString &reason)
{
    if (m_told || !m_heardAtMs)
        return std::nullopt;
    const qint64 silentMs = nowMs - *m_heardAtMs;
    if (silentMs <= (periodSeconds ? *periodSeconds * 1000 : kWithoutUpdatesMs))
        return std::nullopt;
    m_told = true;
    const QString station = m_station.isEmpty() ? QStringLiteral("Stanice") : QStringLiteral("Stanice %1").arg(m_station);
    return Notice{station + QStringLiteral(" neodpovídá"),
                  reason + QStringLiteral("\nBez nového záznamu už ") + durationText(silentMs) + u'.'};
}

std::optional<StationSilence::Notice> StationSilence::recordArrived(qint64 nowMs, const QString &reading)
{
    m_heardAtMs = nowMs;
    if (!m_told)
        return std::nullopt;
    m_told = false;
    const QString station = m_station.isEmpty() ? QStringLiteral("Stanice") : QStringLiteral("Stanice %1").arg(m_station);
    const QString again = QStringLiteral("Údaje se znovu aktualizují.");
    return Notice{station + QStringLiteral(" opět odpovídá"), reading.isEmpty() ? again : reading + u'\n' + again};
}
