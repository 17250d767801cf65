/*
 * Fetches an address over HTTP or HTTPS with libcurl and returns the status, content type and
 * body, or throws HttpError. Each httpGet call sets up its own handle and blocks in
 * curl_easy_perform, while libcurl hands the data to appendToBody and watchHeaders. These two
 * share a Transfer, whose flags tell httpGet afterwards why a transfer stopped and whether an
 * answer came at all. An HTTP error status is not thrown by itself, so the caller has to look at
 * the status.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>
#include <memory>

namespace platform {

namespace {

// Lets the unique_ptr free the handle on every way out of httpGet, thrown errors included.
struct CurlDeleter
{
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};

// The state of one transfer that the callbacks share.
struct Transfer
{
    CURL *handle = nullptr;
    QByteArray *body = nullptr;
    qint64 maxBodyBytes = 0;
    bool tooLarge = false;
    // A refused answer's body was cut at the limit.
    bool refusedCut = false;
    // Whether the last answer's header block was complete: a server that
    // closes inside its headers has sent no answer at all.
    bool headersComplete = false;
};

size_t appendToBody(char *data, size_t size, size_t count, void *state)
{
    auto *transfer = static_cast<Transfer *>(state);
    const size_t bytes = size * count;
    // A limit of 0 or less means none. The check comes before the append, so the body never grows
    // past the limit.
    if (transfer->maxBodyBytes > 0 && transfer->body->size() + qint64(bytes) > transfer->maxBodyBytes) {
        long status = 0;
        curl_easy_getinfo(transfer->handle, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 299) {
            // Fills the body exactly to the limit: with 1000 allowed and 900 held, the first 100
            // bytes of this piece are kept.
            transfer->body->append(data, qsizetype(transfer->maxBodyBytes - transfer->body->size()));
            transfer->refusedCut = true;
        } else {
            transfer->tooLarge = true;
        }
        // libcurl ends the transfer with CURLE_WRITE_ERROR for this; the two flags tell httpGet
        // which case it was.
        return CURL_WRITEFUNC_ERROR;
    }
    transfer->body->append(data, qsizetype(bytes));
    return bytes;
}

// libcurl calls this once for each header line, and over redirects for the headers of every answer
// in turn. A status line therefore starts the state over, and the blank line that ends a block
// completes it. The full size must be returned, or the transfer is stopped.
size_t watchHeaders(char *data, size_t size, size_t count, void *state)
{
    const QByteArray line(data, qsizetype(size * count));
    auto *transfer = static_cast<Transfer *>(state);
    if (line.startsWith("HTTP/"))
        transfer->headersComplete = false;
    else if (line == "\r\n" || line == "\n")
        transfer->headersComplete = true;
    return size * count;
}

void ensureCurlReady()
{
    // The static is set once, at the first call, and threads arriving meanwhile wait for it. A
    // failure is kept, so every later call throws too.
    static const CURLcode ready = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (ready != CURLE_OK)
        throw HttpError(
            HttpError::Kind::Other,
            QStringLiteral("Cannot start the HTTP client: %1").arg(QString::fromUtf8(curl_easy_strerror(ready))));
}

HttpError::Kind kindOf(CURLcode result, bool tooLarge)
{
    switch (result) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpError::Kind::BadAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
        return HttpError::Kind::HostNotFound;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpError::Kind::ProxyNotFound;
    case CURLE_COULDNT_CONNECT:
        return HttpError::Kind::ConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Kind::TimedOut;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return HttpError::Kind::Tls;
    case CURLE_TOO_MANY_REDIRECTS:
        return HttpError::Kind::TooManyRedirects;
    case CURLE_WRITE_ERROR:
        // A write error alone does not say why the body was turned away; the flag does.
        return tooLarge ? HttpError::Kind::TooLarge : HttpError::Kind::Other;
    // Headers longer than the client takes come back as out of memory.
    case CURLE_OUT_OF_MEMORY:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_BAD_CONTENT_ENCODING:
        return HttpError::Kind::BadAnswer;
    default:
        return HttpError::Kind::Other;
    }
}

} // namespace

// Leaves out the password for messages: user:word@host/a becomes user@host/a.
QString addressForDisplay(const QString &url)
{
    const qsizetype scheme = url.indexOf(QStringLiteral("://"));
    const qsizetype start = scheme < 0 ? 0 : scheme + 3;
    qsizetype end = url.indexOf(u'/', start);
    if (end < 0)
        end = url.size();
    // Searched backwards from the end of the host part, so an @ in the path is not found and a
    // password that holds an @ goes as a whole.
    const qsizetype at = url.lastIndexOf(u'@', end - 1);
    if (at < start)
        return url;
    const qsizetype colon = url.indexOf(u':', start);
    // A first colon behind the @ belongs to the port, so there is no password to leave out.
    if (colon < 0 || colon > at)
        return url;
    return url.left(colon) + url.mid(at);
}

// Completes a proxy text that names no port: host with port 3128 gives host:3128, while host:8080
// is returned as it is. An empty text stays empty, which httpGet uses to mean no proxy.
QString proxyAddress(const QString &proxy, int proxyPort)
{
    const QString text = proxy.trimmed();
    if (text.isEmpty())
        return text;
    const qsizetype scheme = text.indexOf(QStringLiteral("://"));
    const qsizetype start = scheme < 0 ? 0 : scheme + 3;
    qsizetype end = text.indexOf(u'/', start);
    if (end < 0)
        end = text.size();
    const qsizetype at = text.lastIndexOf(u'@', end - 1);
    // The user part is skipped, as the colon before its password would be taken for the one before
    // the port.
    const qsizetype hostStart = at < start ? start : at + 1;
    // A bracketed IPv6 address holds colons of its own.
    qsizetype portColon = -1;
    if (text.mid(hostStart).startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']', hostStart);
        if (close >= 0 && close + 1 < end && text[close + 1] == u':')
            portColon = close + 1;
    } else {
        portColon = text.indexOf(u':', hostStart);
        if (portColon >= end)
            portColon = -1;
    }
    // A colon with nothing behind it does not count as a port; the text is then cut before that
    // colon and gets the port below.
    if (portColon >= 0 && portColon + 1 < end)
        return text;
    const int port = proxyPort >= 1 && proxyPort <= 65535 ? proxyPort : 1080;
    const qsizetype hostEnd = portColon >= 0 ? portColon : end;
    return text.left(hostEnd) + u':' + QString::number(port) + text.mid(end);
}

HttpResponse httpGet(const QString &url, const HttpOptions &options)
{
    if (url.trimmed().isEmpty())
        throw HttpError(HttpError::Kind::NoAddress, QStringLiteral("No address to fetch"));
    ensureCurlReady();

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw HttpError(HttpError::Kind::Other, QStringLiteral("Cannot start the HTTP client"));

    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toUtf8();
    const QByteArray proxy = proxyAddress(options.proxy, options.proxyPort).toUtf8();

    CURL *handle = curl.get();
    // The callbacks write through these pointers, so transfer and response must stay in place
    // until curl_easy_perform returns.
    Transfer transfer{handle, &response.body, options.maxBodyBytes};
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a list of their own; without it a server could send the client on to another
    // scheme, such as ftp.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    // An empty proxy switches off the environment's proxy variables too.
    curl_easy_setopt(handle, CURLOPT_PROXY, proxy.constData());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
    // This limit covers the whole call, connecting and redirects included.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(options.transferTimeoutMs));
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process and
    // do not suit threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "ZDK/1.0");
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendToBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, watchHeaders);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);

    const QString shown = addressForDisplay(url);
    const CURLcode result = curl_easy_perform(handle);
    // A body cut on purpose also ends in a write error, but its answer is still returned, with the
    // status and the shortened body.
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && transfer.refusedCut)) {
        // libcurl does not fill the buffer for every error; the general text for the code stands
        // in when it is empty.
        QString reason = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(result));
        if (transfer.tooLarge)
            reason = QStringLiteral("the body exceeds %1 bytes").arg(options.maxBodyBytes);
        throw HttpError(kindOf(result, transfer.tooLarge), QStringLiteral("Cannot fetch %1: %2").arg(shown, reason));
    }
    if (!transfer.headersComplete)
        throw HttpError(
            HttpError::Kind::BadAnswer,
            QStringLiteral("Cannot fetch %1: the connection closed before the answer was complete").arg(shown));

    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);
    char *contentType = nullptr;
    // The text belongs to the handle and goes with it, and the pointer stays null when the answer
    // had no Content-Type.
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        response.contentType = contentType;
    return response;
}

} // namespace platform
