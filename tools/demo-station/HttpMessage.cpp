/*
 * Turns the bytes of a connection into an HttpRequest, and an HttpResponse back into bytes.
 * RequestReader::feed buffers the pieces until a blank line ends the head, parseHead then fills
 * the request and notes the length of the body, and feed waits until that many bytes have come.
 * Once the state leaves Incomplete it stays as it is, so a reader serves one request. The request
 * may only be relied on when the state is Complete, as a refused head can leave it half filled.
 */
#include "tools/demo-station/HttpMessage.h"

#include <QLocale>
#include <QUrl>

namespace {

// Enough for any browser's request; anything longer is not meant for us.
constexpr qsizetype kHeadLimit = 16 * 1024;
// Bodies are read only to be ignored, so that closing does not reset the
// connection under an answer the client has not read yet.
constexpr qsizetype kBodyLimit = 1024 * 1024;

// A status without a case here goes out with the phrase of 500, so a new status needs its own
// line.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    default: return "Internal Server Error";
    }
}

bool isToken(const QByteArray &word)
{
    if (word.isEmpty())
        return false;
    for (const char c : word) {
        // Where char is signed, bytes from 0x80 up are negative and caught by the first test;
        // where it is unsigned, the second test catches them.
        if (c <= ' ' || c >= 127 || QByteArrayView("()<>@,;:\\\"/[]?={}").contains(c))
            return false;
    }
    return true;
}

// Origin form "/path?query", or the absolute form a proxy would be sent.
QString pathOf(const QByteArray &target, bool *ok)
{
    QByteArray path;
    if (target.startsWith('/')) {
        // The query is cut off before decoding, so an encoded question mark stays in the path:
        // "/a%3Fb?c" gives "/a?b".
        const qsizetype query = target.indexOf('?');
        path = query < 0 ? target : target.left(query);
    } else {
        const QUrl url = QUrl::fromEncoded(target, QUrl::StrictMode);
        if (!url.isValid() || url.scheme() != u"http") {
            *ok = false;
            return {};
        }
        // Taken still encoded, because the return below decodes both forms; decoding here too
        // would turn "%2541" into "A" instead of "%41".
        path = url.path(QUrl::FullyEncoded).toLatin1();
    }
    *ok = true;
    return path.isEmpty() ? QStringLiteral("/") : QUrl::fromPercentEncoding(path);
}

} // namespace

RequestReader::State RequestReader::feed(const QByteArray &bytes)
{
    // Bytes that come after the verdict are dropped.
    if (m_state != State::Incomplete)
        return m_state;
    m_buffer += bytes;

    if (!m_headRead) {
        // Blank lines before the request line are allowed and skipped.
        qsizetype start = 0;
        while (start < m_buffer.size() && (m_buffer[start] == '\r' || m_buffer[start] == '\n'))
            ++start;
        m_buffer.remove(0, start);

        // The head ends at whichever blank line comes first, with or without carriage returns. In
        // "GET / HTTP/1.1\n\n" the end is 14 and the separator 2, so the body starts at 16.
        qsizetype end = m_buffer.indexOf("\r\n\r\n");
        qsizetype separator = 4;
        const qsizetype bare = m_buffer.indexOf("\n\n");
        if (bare >= 0 && (end < 0 || bare < end)) {
            end = bare;
            separator = 2;
        }
        if (end < 0) {
            if (m_buffer.size() > kHeadLimit)
                m_state = State::TooLarge;
            return m_state;
        }
        // A long head can arrive complete in a single piece, which the check for a missing end
        // does not see.
        if (end > kHeadLimit)
            return m_state = State::TooLarge;
        // Incomplete is the good result here: the head was accepted and only the body is left to
        // count.
        if (parseHead(end, separator) != State::Incomplete)
            return m_state;
    }

    // The buffer holds only body bytes by now. Without a Content-Length the wanted size is 0, so
    // the request is complete at once.
    if (m_buffer.size() >= m_bodyWanted)
        m_state = State::Complete;
    return m_state;
}

RequestReader::State RequestReader::parseHead(qsizetype headEnd, qsizetype separatorLength)
{
    m_headRead = true;
    // Splitting at the line feed leaves a carriage return at the end of each line, which trimmed()
    // removes below.
    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    m_buffer.remove(0, headEnd + separatorLength);

    // Exactly one space may stand between the words: "GET  / HTTP/1.1" splits into four, one of
    // them empty, and is refused.
    const QList<QByteArray> words = lines.value(0).trimmed().split(' ');
    if (words.size() != 3 || !isToken(words[0]) || !words[2].startsWith("HTTP/1."))
        return m_state = State::Malformed;
    m_request.method = words[0];
    m_request.target = words[1];
    bool ok = false;
    m_request.path = pathOf(words[1], &ok);
    if (!ok)
        return m_state = State::Malformed;

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Refuses a line without a colon (-1) as well as one with an empty name (0).
        if (colon <= 0)
            return m_state = State::Malformed;
        // A header that is repeated keeps its last value.
        m_request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }

    if (m_request.headers.contains("content-length")) {
        bool number = false;
        const qlonglong length = m_request.headers.value("content-length").toLongLong(&number);
        if (!number || length < 0)
            return m_state = State::Malformed;
        if (length > kBodyLimit)
            return m_state = State::TooLarge;
        m_bodyWanted = qsizetype(length);
    }
    return m_state;
}

HttpResponse HttpResponse::html(int status, const QString &page)
{
    return {status, "text/html; charset=utf-8", page.toUtf8(), {}};
}

HttpResponse HttpResponse::text(int status, const QString &text)
{
    return {status, "text/plain; charset=utf-8", text.toUtf8(), {}};
}

QByteArray serialize(const HttpResponse &response, const QDateTime &now)
{
    // The C locale keeps day and month names English whatever the system's language. GMT is
    // literal text in the format, so the time has to be converted to UTC first.
    const QString date = QLocale::c().toString(now.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    head += "Date: " + date.toLatin1() + "\r\n";
    head += "Server: demo-station\r\n";
    if (!response.contentType.isEmpty())
        head += "Content-Type: " + response.contentType + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head + response.body;
}
