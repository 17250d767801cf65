#pragma once

#include "tools/demo-station/Site.h"

#include <QDateTime>
#include <QObject>
#include <QTcpServer>
#include <functional>
#include <memory>

class QTcpSocket;

// HTTP/1.1 on 127.0.0.1: one request per connection, answered and closed.
class StationServer : public QObject
{
public:
    using Clock = std::function<QDateTime()>;

    explicit StationServer(QObject *parent = nullptr);
    ~StationServer() override;

    // Port 0 takes any free one. False with errorString() when none could be had.
    bool listen(quint16 port);
    quint16 port() const { return m_listener.serverPort(); }
    QString errorString() const { return m_listener.errorString(); }

    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_listener;
    std::unique_ptr<Site> m_site;
    Clock m_clock = [] { return QDateTime::currentDateTime(); };
};
