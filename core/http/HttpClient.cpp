#include "core/http/HttpClient.h"

#include "core/http/Address.h"
#include "core/text/Unicode.h"

#include <curl/curl.h>
#include <memory>

namespace core {

namespace {

struct CurlDeleter
{
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};

// The state of one transfer that the callbacks share.
struct Transfer
{
    CURL *handle = nullptr;
    std::string *body = nullptr;
    std::int64_t maxBodyBytes = 0;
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
    if (transfer->maxBodyBytes > 0
        && std::int64_t(transfer->body->size()) + std::int64_t(bytes) > transfer->maxBodyBytes) {
        long status = 0;
        curl_easy_getinfo(transfer->handle, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 299) {
            transfer->body->append(data, std::size_t(transfer->maxBodyBytes) - transfer->body->size());
            transfer->refusedCut = true;
        } else {
            transfer->tooLarge = true;
        }
        return CURL_WRITEFUNC_ERROR;
    }
    transfer->body->append(data, bytes);
    return bytes;
}

size_t watchHeaders(char *data, size_t size, size_t count, void *state)
{
    const std::string_view line(data, size * count);
    auto *transfer = static_cast<Transfer *>(state);
    if (line.substr(0, 5) == "HTTP/")
        transfer->headersComplete = false;
    else if (line == "\r\n" || line == "\n")
        transfer->headersComplete = true;
    return size * count;
}

void ensureCurlReady()
{
    static const CURLcode ready = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (ready != CURLE_OK)
        throw HttpError(HttpError::Kind::Other,
                        "Cannot start the HTTP client: " + unicode::readUtf8(curl_easy_strerror(ready)));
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

HttpResponse httpGet(std::string_view url, const HttpOptions &options)
{
    if (unicode::trimmed(url).empty())
        throw HttpError(HttpError::Kind::NoAddress, "No address to fetch");
    ensureCurlReady();

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw HttpError(HttpError::Kind::Other, "Cannot start the HTTP client");

    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};
    const std::string address(url);
    const std::string proxy = proxyAddress(options.proxy, options.proxyPort);

    CURL *handle = curl.get();
    Transfer transfer{handle, &response.body, options.maxBodyBytes};
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    // An empty proxy switches off the environment's proxy variables too.
    curl_easy_setopt(handle, CURLOPT_PROXY, proxy.c_str());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(options.transferTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "ZDK/1.0");
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendToBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, watchHeaders);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);

    const std::string shown = addressForDisplay(url);
    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && transfer.refusedCut)) {
        std::string reason = unicode::readUtf8(errorText[0] ? errorText : curl_easy_strerror(result));
        if (transfer.tooLarge)
            reason = "the body exceeds " + std::to_string(options.maxBodyBytes) + " bytes";
        throw HttpError(kindOf(result, transfer.tooLarge), "Cannot fetch " + shown + ": " + reason);
    }
    if (!transfer.headersComplete)
        throw HttpError(HttpError::Kind::BadAnswer,
                        "Cannot fetch " + shown + ": the connection closed before the answer was complete");

    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);
    char *contentType = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        response.contentType = contentType;
    return response;
}

} // namespace core
