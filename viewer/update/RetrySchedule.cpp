#include "viewer/update/RetrySchedule.h"

#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kFirstDelayMs = 60 * 1000;

} // namespace

RetrySchedule::RetrySchedule(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("retryTimer"));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &RetrySchedule::due);
}

std::optional<qint64> RetrySchedule::delayMs(int failures, std::optional<qint64> periodSeconds)
{
    if (!periodSeconds || failures < 1)
        return std::nullopt;
    // Past the period the doubling no longer matters; the shift stays small.
    const qint64 doubled = kFirstDelayMs << std::min(failures - 1, 30);
    return std::min({doubled, *periodSeconds * 1000, qint64(std::numeric_limits<int>::max())});
}

void RetrySchedule::updateFailed(std::optional<qint64> periodSeconds)
{
    ++m_failures;
    if (const auto delay = delayMs(m_failures, periodSeconds))
        m_timer->start(int(*delay));
    else
        m_timer->stop();
}

void RetrySchedule::reset()
{
    m_failures = 0;
    m_timer->stop();
}

bool RetrySchedule::isPending() const
{
    return m_timer->isActive();
}
