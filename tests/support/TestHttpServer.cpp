#include "TestHttpServer.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <memory>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// An absolute-form target (as sent to a proxy) is reduced to its path so that
// routes match either way.
QString pathOf(const QByteArray &target)
{
    if (target.startsWith('/'))
        return QString::fromLatin1(target);
    const QUrl url(QString::fromLatin1(target));
    QString path = url.path(QUrl::FullyEncoded);
    if (path.isEmpty())
        path = QStringLiteral("/");
    if (url.hasQuery())
        path += u'?' + url.query(QUrl::FullyEncoded);
    return path;
}

} // namespace

TestHttpServer::TestHttpServer(QObject *parent)
    : QObject(parent), m_thread(new QThread), m_anchor(new QObject)
{
    m_thread->setObjectName(QStringLiteral("TestHttpServer"));
    m_anchor->moveToThread(m_thread);
    m_thread->start();

    // The listener is made inside the serving thread so that it and every
    // socket it hands out belong there.
    QMetaObject::invokeMethod(
        m_anchor,
        [this] {
            auto *listener = new QTcpServer(m_anchor);
            QObject::connect(listener, &QTcpServer::newConnection, listener, [this, listener] {
                while (QTcpSocket *socket = listener->nextPendingConnection())
                    serve(socket);
            });
            if (listener->listen(QHostAddress::LocalHost, 0))
                m_port = listener->serverPort();
            else
                qWarning("TestHttpServer cannot listen: %s", qPrintable(listener->errorString()));
        },
        Qt::BlockingQueuedConnection);
}

TestHttpServer::~TestHttpServer()
{
    // Listener and sockets go while their thread still runs.
    QMetaObject::invokeMethod(
        m_anchor, [this] { qDeleteAll(m_anchor->children()); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_anchor;
    delete m_thread;
}

QString TestHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void TestHttpServer::route(const QString &path, int status, const QByteArray &body, const QByteArray &contentType)
{
    Answer answer;
    answer.status = status;
    answer.body = body;
    answer.contentType = contentType;
    setAnswer(path, answer);
}

void TestHttpServer::redirect(const QString &from, const QString &to, int status)
{
    Answer answer;
    answer.status = status;
    answer.body = "Moved to " + to.toUtf8();
    answer.location = to.toUtf8();
    setAnswer(from, answer);
}

void TestHttpServer::silence(const QString &path)
{
    Answer answer;
    answer.silent = true;
    setAnswer(path, answer);
}

void TestHttpServer::stream(const QString &path, qint64 bytes, const QByteArray &head)
{
    Answer answer;
    answer.status = 200;
    answer.streamed = bytes;
    answer.streamHead = head;
    setAnswer(path, answer);
}

void TestHttpServer::setValidators(const QString &path, const QByteArray &etag, const QByteArray &lastModified)
{
    QMutexLocker lock(&m_mutex);
    Answer &answer = m_answers[path];
    answer.etag = etag;
    answer.lastModified = lastModified;
}

bool TestHttpServer::isUnchangedFor(const Answer &answer, const Request &request)
{
    if (request.headers.contains("if-none-match"))
        return !answer.etag.isEmpty() && request.headers.value("if-none-match") == answer.etag;
    return !answer.lastModified.isEmpty() && request.headers.value("if-modified-since") == answer.lastModified;
}

void TestHttpServer::answerRaw(const QString &path, const QByteArray &bytes)
{
    Answer answer;
    answer.raw = bytes;
    setAnswer(path, answer);
}

QStringList TestHttpServer::requestedPaths() const
{
    QMutexLocker lock(&m_mutex);
    QStringList paths;
    for (const Request &request : m_requests)
        paths.append(request.path);
    return paths;
}

QList<QByteArray> TestHttpServer::requestLines() const
{
    QMutexLocker lock(&m_mutex);
    QList<QByteArray> lines;
    for (const Request &request : m_requests)
        lines.append(request.line);
    return lines;
}

QList<QByteArray> TestHttpServer::headerValues(const QByteArray &name) const
{
    QMutexLocker lock(&m_mutex);
    QList<QByteArray> values;
    for (const Request &request : m_requests)
        values.append(request.headers.value(name.toLower()));
    return values;
}

void TestHttpServer::setAnswer(const QString &path, const Answer &answer)
{
    QMutexLocker lock(&m_mutex);
    m_answers.insert(path, answer);
}

TestHttpServer::Answer TestHttpServer::take(const Request &request)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
    auto found = m_answers.constFind(request.path);
    if (found == m_answers.constEnd())
        found = m_answers.constFind(request.path.section(u'?', 0, 0));
    return found == m_answers.constEnd() ? Answer() : *found;
}

void TestHttpServer::serve(QTcpSocket *socket)
{
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
        if (socket->property("answered").toBool()) {
            socket->readAll();
            return;
        }
        received->append(socket->readAll());
        const qsizetype end = received->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        socket->setProperty("answered", true);

        Request request;
        const QList<QByteArray> lines = received->left(end).split('\n');
        request.line = lines.value(0).trimmed();
        request.path = pathOf(request.line.split(' ').value(1));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }

        const Answer answer = take(request);
        if (answer.silent)
            return;
        if (!answer.raw.isEmpty()) {
            socket->write(answer.raw);
            socket->disconnectFromHost();
            return;
        }
        if (answer.streamed != 0) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + answer.contentType + "\r\nConnection: close\r\n\r\n");
            streamBody(socket, answer.streamed, answer.streamHead);
            return;
        }
        const bool unchanged = isUnchangedFor(answer, request);
        const int status = unchanged ? 304 : answer.status;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
        reply += "Content-Type: " + answer.contentType + "\r\n";
        if (!answer.etag.isEmpty())
            reply += "ETag: " + answer.etag + "\r\n";
        if (!answer.lastModified.isEmpty())
            reply += "Last-Modified: " + answer.lastModified + "\r\n";
        if (!answer.location.isEmpty())
            reply += "Location: " + answer.location + "\r\n";
        if (m_anyOrigin)
            reply += "Access-Control-Allow-Origin: *\r\n";
        if (!unchanged)
            reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n";
        if (!unchanged)
            reply += answer.body;
        socket->write(reply);
        socket->disconnectFromHost();
    });
}

// Keeps a few chunks under way, topping them up as the client reads, so that
// an endless body costs the server no memory.
void TestHttpServer::streamBody(QTcpSocket *socket, qint64 bytes, const QByteArray &head)
{
    static const QByteArray chunk(64 * 1024, 'x');
    const QByteArray start = bytes < 0 ? head : head.left(bytes);
    socket->write(start);
    auto left = std::make_shared<qint64>(bytes < 0 ? bytes : bytes - start.size());
    const auto topUp = [socket, left] {
        while (*left != 0 && socket->bytesToWrite() < 4 * chunk.size()) {
            const qint64 size = *left < 0 ? chunk.size() : qMin<qint64>(*left, chunk.size());
            socket->write(chunk.constData(), size);
            if (*left > 0)
                *left -= size;
        }
        if (*left == 0 && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    topUp();
}
