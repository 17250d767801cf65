#include "core/http/HttpClient.h"

#include "core/http/Address.h"
#include "core/text/Unicode.h"

#include <algorithm>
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

// Blanks and control characters have no place in an address; the HTTP
// client would call it malformed, which does not tell the user what is wrong.
bool hasBlankOrControl(std::string_view url)
{
    return std::any_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

// An unsupported protocol after a connection was made, without a redirect:
// the server answered without an HTTP status line (HTTP/0.9, or binary data),
// which the client refuses as a protocol of its own.
bool answeredWithoutHttp(CURL *handle)
{
    char *ip = nullptr;
    long redirects = 0;
    curl_easy_getinfo(handle, CURLINFO_PRIMARY_IP, &ip);
    curl_easy_getinfo(handle, CURLINFO_REDIRECT_COUNT, &redirects);
    return ip && *ip && redirects == 0;
}

HttpError::Kind kindOf(CURLcode result, bool tooLarge, bool throughProxy, CURL *handle)
{
    switch (result) {
    case CURLE_UNSUPPORTED_PROTOCOL:
        return answeredWithoutHttp(handle) ? HttpError::Kind::NotHttp : HttpError::Kind::BadAddress;
    case CURLE_URL_MALFORMAT:
        return HttpError::Kind::BadAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
        return HttpError::Kind::HostNotFound;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpError::Kind::ProxyNotFound;
    case CURLE_COULDNT_CONNECT:
        return HttpError::Kind::ConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
        return throughProxy ? HttpError::Kind::ProxyTimedOut : HttpError::Kind::TimedOut;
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
        return HttpError::Kind::BadAnswer;
    case CURLE_BAD_CONTENT_ENCODING:
        return HttpError::Kind::BadEncoding;
    default:
        return HttpError::Kind::Other;
    }
}

} // namespace

HttpResponse httpGet(std::string_view url, const HttpOptions &options)
{
    if (unicode::trimmed(url).empty())
        throw HttpError(HttpError::Kind::NoAddress, "No address to fetch");
    if (hasBlankOrControl(url))
        throw HttpError(HttpError::Kind::BlankInAddress,
                        "Cannot fetch the address: a blank or control character in it");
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
    // A User-Agent is a product token, which HTTP allows in ASCII letters
    // only: the program's name without its accents.
    curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
    // The empty text offers every encoding the client can undo (gzip and
    // deflate among them) and has it undo them before the body callback.
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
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
        throw HttpError(kindOf(result, transfer.tooLarge, !proxy.empty(), handle),
                        "Cannot fetch " + shown + ": " + reason);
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
