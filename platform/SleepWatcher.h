#pragma once

#include <QObject>
#include <QtGlobal>
#include <functional>

class QTimer;

namespace platform {

// Tells when the computer has woken from sleep. The login manager says so on
// the system bus (PrepareForSleep(false)); where there is none, a jump of the
// wall clock against the monotonic clock, which stands still while the
// computer sleeps, gives it away.
class SleepWatcher : public QObject
{
    Q_OBJECT
public:
    struct Clocks
    {
        qint64 wallMs;
        qint64 monotonicMs;
    };
    using ClockReader = std::function<Clocks()>;

    // A jump larger than this counts as a sleep.
    static constexpr qint64 kJumpMs = 60000;
    static constexpr int kClockCheckMs = 10000;

    explicit SleepWatcher(QObject *parent = nullptr, ClockReader clocks = systemClocks);

    static Clocks systemClocks();

    bool listensToLoginManager() const { return m_clockCheck == nullptr; }
    // One comparison of the clocks; the watcher's own timer makes it every
    // kClockCheckMs when there is no login manager.
    void checkClocks();

Q_SIGNALS:
    void resumed();

private:
    bool listenToLoginManager();

    ClockReader m_clocks;
    qint64 m_offsetMs = 0;
    QTimer *m_clockCheck = nullptr;
};

} // namespace platform
