#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

struct HttpRequest
{
    QByteArray method;
    QByteArray target;
    QString path; // decoded, without the query
    QHash<QByteArray, QByteArray> headers; // names in lower case
};

// Collects a request from whatever pieces the connection delivers it in.
class RequestReader
{
public:
    enum class State { Incomplete, Complete, Malformed, TooLarge };

    State feed(const QByteArray &bytes);
    State state() const { return m_state; }
    const HttpRequest &request() const { return m_request; }

private:
    State parseHead(qsizetype headEnd, qsizetype separatorLength);

    QByteArray m_buffer;
    HttpRequest m_request;
    State m_state = State::Incomplete;
    bool m_headRead = false;
    qsizetype m_bodyWanted = 0;
};

struct HttpResponse
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    static HttpResponse html(int status, const QString &page);
    static HttpResponse text(int status, const QString &text);
};

// Status line, headers and body, ready for a connection that closes after it.
QByteArray serialize(const HttpResponse &response, const QDateTime &now);
