#include "platform/http/HttpClient.h"

#include "platform/Error.h"

#include <curl/curl.h>
#include <memory>

namespace platform {

namespace {

struct CurlDeleter
{
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};

size_t appendToBody(char *data, size_t size, size_t count, void *body)
{
    static_cast<QByteArray *>(body)->append(data, qsizetype(size * count));
    return size * count;
}

// Notes whether the last answer's header block was complete: a server that
// closes inside its headers has sent no answer at all.
size_t watchHeaders(char *data, size_t size, size_t count, void *complete)
{
    const QByteArray line(data, qsizetype(size * count));
    auto *headersComplete = static_cast<bool *>(complete);
    if (line.startsWith("HTTP/"))
        *headersComplete = false;
    else if (line == "\r\n" || line == "\n")
        *headersComplete = true;
    return size * count;
}

void ensureCurlReady()
{
    static const CURLcode ready = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (ready != CURLE_OK)
        throw Error(QStringLiteral("Cannot start the HTTP client: %1").arg(QString::fromUtf8(curl_easy_strerror(ready))));
}

QByteArray proxyAddress(const HttpOptions &options)
{
    const QString proxy = options.proxy.trimmed();
    const bool hasPort = proxy.contains(u':') && !proxy.endsWith(u']');
    if (proxy.isEmpty() || hasPort || options.proxyPort <= 0)
        return proxy.toUtf8();
    return (proxy + u':' + QString::number(options.proxyPort)).toUtf8();
}

} // namespace

HttpResponse httpGet(const QString &url, const HttpOptions &options)
{
    if (url.trimmed().isEmpty())
        throw Error(QStringLiteral("No address to fetch"));
    ensureCurlReady();

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw Error(QStringLiteral("Cannot start the HTTP client"));

    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toUtf8();
    const QByteArray proxy = proxyAddress(options);

    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    // An empty proxy switches off the environment's proxy variables too.
    curl_easy_setopt(handle, CURLOPT_PROXY, proxy.constData());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(options.transferTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "ZDK/1.0");
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendToBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response.body);
    bool headersComplete = false;
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, watchHeaders);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &headersComplete);

    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        const QString reason = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(result));
        throw Error(QStringLiteral("Cannot fetch %1: %2").arg(url, reason));
    }
    if (!headersComplete)
        throw Error(QStringLiteral("Cannot fetch %1: the connection closed before the answer was complete").arg(url));

    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);
    char *contentType = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        response.contentType = contentType;
    return response;
}

} // namespace platform
