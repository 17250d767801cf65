/*
 * Keeps a QTimer in step with m_enabled and m_interval: both setters store their value and leave
 * it to restart() to decide whether the timer runs. It starts out disabled, so there are no ticks
 * before setEnabled(true).
 */
#include "platform/Timer.h"

namespace platform {

Timer::Timer(int intervalMs, QObject *parent) : QObject(parent), m_interval(intervalMs)
{
    // Coarse timers may fire up to 5 % late, which a seconds counter would show.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::OnTimer);
}

bool Timer::enabled() const
{
    return m_enabled;
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

int Timer::interval() const
{
    return m_interval;
}

void Timer::setInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    restart();
}

bool Timer::isCounting() const
{
    return m_timer.isActive();
}

int Timer::remainingTime() const
{
    return m_timer.remainingTime();
}

void Timer::restart()
{
    // Stopped first, so that a disabled timer or an interval of 0 or less stays stopped.
    m_timer.stop();
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
}

} // namespace platform
