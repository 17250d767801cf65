/*
 * Emits resumed() when the computer wakes, from one of two sources chosen once in the constructor.
 * If the login manager is on the system bus, or can be started there, its signal is passed on and
 * no timer is made. Otherwise a timer samples both clocks and compares their offset with the one
 * kept from the sample before, so the first offset has to be stored before the timer starts.
 */
#include "platform/SleepWatcher.h"

#include "LoginManagerProxy.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>
#include <ctime>

namespace platform {

namespace {

const QString kLoginService = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");

qint64 readMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

SleepWatcher::SleepWatcher(QObject *parent, ClockReader clocks) : QObject(parent), m_clocks(std::move(clocks))
{
    if (listenToLoginManager())
        return;
    const Clocks now = m_clocks();
    m_offsetMs = now.wallMs - now.monotonicMs;
    m_clockCheck = new QTimer(this);
    m_clockCheck->setObjectName(QStringLiteral("clockCheck"));
    connect(m_clockCheck, &QTimer::timeout, this, &SleepWatcher::checkClocks);
    m_clockCheck->start(kClockCheckMs);
}

SleepWatcher::Clocks SleepWatcher::systemClocks()
{
    return {readMs(CLOCK_REALTIME), readMs(CLOCK_MONOTONIC)};
}

// The manager runs on nearly every desktop, or is started by the bus when asked for.
bool SleepWatcher::listenToLoginManager()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    QDBusConnectionInterface *names = bus.interface();
    if (!names->isServiceRegistered(kLoginService).value()
        && !names->activatableServiceNames().value().contains(kLoginService))
        return false;
    auto *manager = new OrgFreedesktopLogin1ManagerInterface(kLoginService, kLoginPath, bus, this);
    connect(manager, &OrgFreedesktopLogin1ManagerInterface::PrepareForSleep, this, [this](bool start) {
        // The signal comes twice for one sleep: with true before it and with false after waking.
        if (!start)
            emit resumed();
    });
    return true;
}

// A wall clock set back by hand moves the offset the other way: no sleep.
void SleepWatcher::checkClocks()
{
    const Clocks now = m_clocks();
    const qint64 offset = now.wallMs - now.monotonicMs;
    const qint64 jump = offset - m_offsetMs;
    // Stored at every check, so one jump is reported once and slow drift does not add up to a
    // sleep. If the wall clock gains 130000 ms while the monotonic one gains 10000, the jump is
    // 120000, above kJumpMs.
    m_offsetMs = offset;
    if (jump > kJumpMs)
        emit resumed();
}

} // namespace platform
