#include "tools/demo-station/StationServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace {

// A client that connects and says nothing must not hold a socket for ever.
constexpr int kIdleLimitMs = 30000;
// How long a client may go on sending after its answer.
constexpr int kLingerLimitMs = 5000;

// Closes our side for sending only: the client sees the end of the answer,
// while anything it still sends is read and dropped. Closing outright with
// unread data would reset the connection and could cost the client the answer.
void finishAnswer(QTcpSocket *socket)
{
    if (socket->state() == QAbstractSocket::ConnectedState)
        ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
}

} // namespace

StationServer::StationServer(QObject *parent) : QObject(parent)
{
    connect(&m_listener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_listener.nextPendingConnection())
            serve(socket);
    });
}

StationServer::~StationServer() = default;

bool StationServer::listen(quint16 port)
{
    if (!m_listener.listen(QHostAddress::LocalHost, port))
        return false;
    m_site = std::make_unique<Site>(QStringLiteral("http://127.0.0.1:%1").arg(m_listener.serverPort()));
    return true;
}

void StationServer::serve(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);

    auto *limit = new QTimer(socket);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, socket, [socket] { socket->abort(); });
    limit->start(kIdleLimitMs);

    connect(socket, &QTcpSocket::bytesWritten, socket, [socket, limit] {
        if (socket->property("answered").toBool() && socket->bytesToWrite() == 0) {
            finishAnswer(socket);
            limit->start(kLingerLimitMs);
        }
    });

    auto reader = std::make_shared<RequestReader>();
    const auto respond = [this, socket](const HttpResponse &response) {
        socket->setProperty("answered", true);
        socket->write(serialize(response, m_clock()));
    };
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, reader, respond] {
        const QByteArray bytes = socket->readAll();
        // Anything after the request is dropped.
        if (reader->state() != RequestReader::State::Incomplete)
            return;
        switch (reader->feed(bytes)) {
        case RequestReader::State::Incomplete:
            return;
        case RequestReader::State::Malformed:
            respond(badRequest());
            return;
        case RequestReader::State::TooLarge:
            respond(requestTooLarge());
            return;
        case RequestReader::State::Complete:
            respond(m_site->answer(reader->request(), m_clock()));
            return;
        }
    });
}
