#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real tinyproxy on 127.0.0.1 with a private configuration, for fetches that
// must go through a proxy. It stops when this object goes.
class TinyProxy
{
public:
    TinyProxy();
    ~TinyProxy();
    TinyProxy(const TinyProxy &) = delete;
    TinyProxy &operator=(const TinyProxy &) = delete;

    // Starts the proxy and waits until its port takes connections.
    bool start();
    void stop();

    quint16 port() const { return m_port; }
    // The name it puts in the Via header of what it forwards; unique per proxy,
    // so a server can tell this proxy's requests from any other.
    QString viaName() const { return m_viaName; }
    QString errorString() const { return m_error; }

private:
    bool startAt(quint16 port);
    QString output() const;

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_viaName;
    QString m_error;
};
