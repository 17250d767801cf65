#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A system bus of the test's own: a dbus-daemon with a private configuration
// that lets anyone own any name, and the login-manager stand-in on it on demand.
// Start it before anything in the process asks for the system bus: the process
// then takes this one for its system bus.
class PrivateSystemBus
{
public:
    PrivateSystemBus();
    ~PrivateSystemBus();
    PrivateSystemBus(const PrivateSystemBus &) = delete;
    PrivateSystemBus &operator=(const PrivateSystemBus &) = delete;

    bool start();
    QString address() const { return m_address; }
    QString errorString() const { return m_error; }

    // The stand-in owns org.freedesktop.login1 while it runs.
    bool startLoginManager();
    void stopLoginManager();
    // PrepareForSleep(true) before a sleep, (false) after it.
    bool sendPrepareForSleep(bool start);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QProcess m_loginManager;
    QString m_address;
    QString m_error;
};
