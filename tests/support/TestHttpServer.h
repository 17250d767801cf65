#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>

class QThread;

// A small HTTP/1.1 server on 127.0.0.1 for the tests. It answers from a thread
// of its own, so a test may block in a synchronous client call while it serves.
// Every answer closes its connection; unknown paths get 404.
class TestHttpServer : public QObject
{
public:
    explicit TestHttpServer(QObject *parent = nullptr);
    ~TestHttpServer() override;

    // Zero when no port could be had.
    quint16 port() const { return m_port; }
    QString url(const QString &path) const;

    void route(const QString &path, int status, const QByteArray &body,
               const QByteArray &contentType = "text/plain");
    void redirect(const QString &from, const QString &to, int status = 302);
    // Takes the request and never answers it.
    void silence(const QString &path);
    // A 200 answer whose body of `bytes` letters is written as the client
    // reads it, without a Content-Length; a negative size never ends. The
    // body begins with `head`, which counts towards `bytes`.
    void stream(const QString &path, qint64 bytes, const QByteArray &head = {});
    // Answers with exactly these bytes, then closes: for answers no server should send.
    void answerRaw(const QString &path, const QByteArray &bytes);
    // The answer at the path carries these validators (either may be empty);
    // a request that names the current one (If-None-Match, else
    // If-Modified-Since) gets "304 Not Modified" and no body.
    void setValidators(const QString &path, const QByteArray &etag, const QByteArray &lastModified);
    // Every answer from now on says "Access-Control-Allow-Origin: *", as open
    // APIs do, so that a page's script from another origin may read it.
    void allowAnyOrigin() { m_anyOrigin = true; }

    // Paths (with their query) of the requests seen, in the order they came.
    QStringList requestedPaths() const;
    // The requests' first lines as sent, e.g. a proxied absolute-form target.
    QList<QByteArray> requestLines() const;
    // The value of one header in each request seen, empty where it was missing.
    QList<QByteArray> headerValues(const QByteArray &name) const;

private:
    struct Answer
    {
        int status = 404;
        QByteArray body = "Not found";
        QByteArray contentType = "text/plain";
        QByteArray location;
        QByteArray etag;
        QByteArray lastModified;
        bool silent = false;
        // Set: the answer is these bytes alone.
        QByteArray raw;
        // Non-zero: a streamed body of that many bytes, negative for no end.
        qint64 streamed = 0;
        QByteArray streamHead;
    };
    struct Request
    {
        QByteArray line;
        QString path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    void setAnswer(const QString &path, const Answer &answer);
    static bool isUnchangedFor(const Answer &answer, const Request &request);
    void serve(class QTcpSocket *socket);
    void streamBody(class QTcpSocket *socket, qint64 bytes, const QByteArray &head);
    // Records the request and picks its answer; called from the serving thread.
    Answer take(const Request &request);

    QThread *m_thread = nullptr;
    QObject *m_anchor = nullptr; // lives in m_thread and owns the listener
    quint16 m_port = 0;
    std::atomic<bool> m_anyOrigin = false;

    mutable QMutex m_mutex;
    QHash<QString, Answer> m_answers;
    QList<Request> m_requests;
};
