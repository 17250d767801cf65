#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// The ways a desktop session ends a program, as one signal: SIGTERM (logout,
// `systemctl --user stop`), SIGINT (Ctrl+C), SIGHUP (its terminal closed) and
// the session manager's request to quit, which Qt delivers as a Quit event to
// the application. After the first signal the three take their default action
// again, so that a second one ends a program that no longer answers.
// One object per process.
class SessionEnd : public QObject
{
    Q_OBJECT
public:
    explicit SessionEnd(QObject *parent = nullptr);
    ~SessionEnd() override;

Q_SIGNALS:
    void requested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace platform
