#pragma once

#include <QObject>
#include <QTimer>

namespace platform {

// A message timer of the user-interface thread with the classic rules: an
// interval of 0 gives no ticks while the timer stays enabled, a changed
// interval starts the countdown again, and setting an unchanged interval or
// enabling an enabled timer changes nothing.
class Timer : public QObject
{
    Q_OBJECT
public:
    explicit Timer(int intervalMs = 1000, QObject *parent = nullptr);

    bool enabled() const;
    void setEnabled(bool enabled);
    int interval() const;
    void setInterval(int ms);

    // True while a countdown is under way (enabled and a non-zero interval).
    bool isCounting() const;
    // Milliseconds to the next tick; -1 when not counting.
    int remainingTime() const;

Q_SIGNALS:
    void OnTimer();

private:
    void restart();

    QTimer m_timer;
    bool m_enabled = false;
    int m_interval;
};

} // namespace platform
