#include "viewer/reading/ReadingStatus.h"

#include "platform/DateTimeText.h"

#include <QLocale>
#include <QStringList>

namespace {

constexpr qint64 kMinuteMs = 60 * 1000;
constexpr qint64 kHourMs = 60 * kMinuteMs;
constexpr qint64 kDayMs = 24 * kHourMs;
// With periodic updates off a reading may be this old before it counts as stale.
constexpr qint64 kStaleWithoutUpdatesMs = kHourMs;

// The time alone on the day it happened; the date too on any other day.
QString momentText(const QDateTime &moment, const QDateTime &now)
{
    const QDateTime local = moment.toLocalTime();
    if (local.date() == now.toLocalTime().date())
        return QLocale().toString(local.time(), QLocale::ShortFormat);
    return platform::dateTimeText(local);
}

} // namespace

void ReadingStatus::recordArrived(ReadingSummary summary)
{
    m_summary = std::move(summary);
    m_update = Update::Idle;
}

void ReadingStatus::updateStarted()
{
    m_update = Update::Waiting;
}

void ReadingStatus::updateFailed(const QDateTime &at, const QString &reason)
{
    m_update = Update::Failed;
    m_failedAt = at;
    m_failureReason = reason;
}

std::optional<qint64> ReadingStatus::measuredAgeMs(const QDateTime &now) const
{
    if (!m_summary || !m_summary->measuredAt)
        return std::nullopt;
    return m_summary->measuredAt->msecsTo(now);
}

bool ReadingStatus::isStale(std::optional<qint64> ageMs, std::optional<qint64> periodSeconds,
                            const QDateTime &now) const
{
    if (!ageMs || !m_summary)
        return false;
    if (m_update == Update::Failed)
        return true;
    const qint64 limitMs = periodSeconds ? 2 * *periodSeconds * 1000 : kStaleWithoutUpdatesMs;
    const std::optional<qint64> measured = measuredAgeMs(now);
    const qint64 measuredLimitMs = std::chrono::milliseconds(m_summary->measuredStaleAfter).count();
    return *ageMs > limitMs || (measured && measuredLimitMs > 0 && *measured > measuredLimitMs);
}

QString ReadingStatus::readingLines(const QDateTime &now) const
{
    if (!m_summary)
        return QStringLiteral("Ovzdušák2\nZatím žádné měření");
    QStringList lines{QStringLiteral("Ovzdušák ") + m_summary->station};
    for (const QString &line : {m_summary->reading, m_summary->wind}) {
        if (!line.isEmpty())
            lines.append(line);
    }
    lines.append(m_summary->measuredAt ? measuredText(*m_summary->measuredAt, now) : m_summary->received);
    return lines.join(u'\n');
}

QString ReadingStatus::toolTip(std::optional<qint64> ageMs, bool stale, const QDateTime &now) const
{
    const QString reading = readingLines(now);
    QString state;
    switch (m_update) {
    case Update::Waiting:
        state = QStringLiteral("Aktualizuji…");
        break;
    case Update::Failed:
        state = QStringLiteral("Aktualizace se nezdařila (%1)").arg(momentText(m_failedAt, now));
        break;
    case Update::Idle:
        if (!stale)
            return reading;
        // The age that made it stale: the measurement's where it is known.
        return reading + QStringLiteral("\nZastaralý údaj, ")
            + ageText(qMax(ageMs.value_or(0), measuredAgeMs(now).value_or(0)));
    }
    if (ageMs)
        state += QStringLiteral(", údaj ") + ageText(*ageMs);
    if (m_update == Update::Failed && !m_failureReason.isEmpty())
        state += u'\n' + m_failureReason;
    return reading + u'\n' + state;
}

QString ageText(qint64 ageMs)
{
    if (ageMs < kMinuteMs)
        return QStringLiteral("před chvílí");
    if (ageMs < kHourMs)
        return QStringLiteral("před %1 min").arg(ageMs / kMinuteMs);
    if (ageMs < kDayMs) {
        const qint64 minutes = ageMs % kHourMs / kMinuteMs;
        return QStringLiteral("před %1 h").arg(ageMs / kHourMs)
            + (minutes ? QStringLiteral(" %1 min").arg(minutes) : QString());
    }
    const qint64 hours = ageMs % kDayMs / kHourMs;
    return QStringLiteral("před %1 d").arg(ageMs / kDayMs) + (hours ? QStringLiteral(" %1 h").arg(hours) : QString());
}

QString measuredText(const QDateTime &measuredAt, const QDateTime &now)
{
    const QString when = QStringLiteral("Měřeno ") + momentText(measuredAt, now);
    const qint64 ageMs = measuredAt.msecsTo(now);
    return ageMs < 0 ? when : when + QStringLiteral(" (%1)").arg(ageText(ageMs));
}
