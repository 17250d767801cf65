#include "viewer/reading/ReadingStatus.h"

#include "platform/DateTimeText.h"

#include <QLocale>

namespace {

constexpr qint64 kMinuteMs = 60 * 1000;
constexpr qint64 kHourMs = 60 * kMinuteMs;
constexpr qint64 kDayMs = 24 * kHourMs;
// With periodic updates off a reading may be this old before it counts as stale.
constexpr qint64 kStaleWithoutUpdatesMs = kHourMs;

// The time alone on the day it happened; the date too on any later day.
QString momentText(const QDateTime &moment)
{
    if (moment.date() == QDate::currentDate())
        return QLocale().toString(moment.time(), QLocale::ShortFormat);
    return platform::dateTimeText(moment);
}

} // namespace

void ReadingStatus::recordArrived(const QString &hint)
{
    m_hint = hint;
    m_update = Update::Idle;
}

void ReadingStatus::updateStarted()
{
    m_update = Update::Waiting;
}

void ReadingStatus::updateFailed(const QDateTime &at)
{
    m_update = Update::Failed;
    m_failedAt = at;
}

bool ReadingStatus::isStale(std::optional<qint64> ageMs, std::optional<qint64> periodSeconds) const
{
    if (!ageMs)
        return false;
    if (m_update == Update::Failed)
        return true;
    const qint64 limitMs = periodSeconds ? 2 * *periodSeconds * 1000 : kStaleWithoutUpdatesMs;
    return *ageMs > limitMs;
}

QString ReadingStatus::toolTip(std::optional<qint64> ageMs, bool stale) const
{
    QString state;
    switch (m_update) {
    case Update::Waiting:
        state = QStringLiteral("Aktualizuji…");
        break;
    case Update::Failed:
        state = QStringLiteral("Aktualizace se nezdařila (%1)").arg(momentText(m_failedAt));
        break;
    case Update::Idle:
        if (!stale)
            return m_hint;
        return m_hint + QStringLiteral("\nZastaralý údaj, ") + ageText(ageMs.value_or(0));
    }
    if (ageMs)
        state += QStringLiteral(", údaj ") + ageText(*ageMs);
    return m_hint + u'\n' + state;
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
