#include "core/http/HttpClient.h"

#include "core/http/Address.h"
#include "core/http/ContentDecoder.h"
#include "core/text/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <curl/curl.h>
#include <memory>

namespace core {

namespace {

struct CurlDeleter
{
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};

struct HeaderListDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// The state of one transfer that the callbacks share.
struct Transfer
{
    std::string *body = nullptr;
    std::int64_t maxBodyBytes = 0;
    bool tooLarge = false;
    // A refused answer's body was cut at the limit, or where it could not be decoded.
    bool refusedCut = false;
    // Whether the last answer's header block was complete: a server that
    // closes inside its headers has sent no answer at all.
    bool headersComplete = false;
    // The last answer's status and headers: every answer on the way (a
    // redirect, "100 Continue") starts them afresh.
    int status = 0;
    std::string contentEncoding;
    std::string etag;
    std::string lastModified;
    std::unique_ptr<ContentDecoder> decoder;
};

bool isRefusal(int status)
{
    return status >= 299;
}

// Takes a decoded piece of the body, up to the limit.
bool keepBody(Transfer &transfer, std::string_view bytes)
{
    std::string &body = *transfer.body;
    if (transfer.maxBodyBytes > 0
        && std::int64_t(body.size()) + std::int64_t(bytes.size()) > transfer.maxBodyBytes) {
        if (isRefusal(transfer.status)) {
            body.append(bytes.substr(0, std::size_t(transfer.maxBodyBytes) - body.size()));
            transfer.refusedCut = true;
        } else {
            transfer.tooLarge = true;
        }
        return false;
    }
    body.append(bytes);
    return true;
}

size_t receiveBody(char *data, size_t size, size_t count, void *state)
{
    auto *transfer = static_cast<Transfer *>(state);
    const size_t bytes = size * count;
    if (transfer->decoder && transfer->decoder->feed(std::string_view(data, bytes)))
        return bytes;
    // Nothing of a refusal is used: its body ends where it can no longer be decoded.
    if (isRefusal(transfer->status))
        transfer->refusedCut = true;
    return CURL_WRITEFUNC_ERROR;
}

bool hasName(std::string_view line, std::string_view name)
{
    if (line.size() <= name.size() || line[name.size()] != ':')
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = line[i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != name[i])
            return false;
    }
    return true;
}

std::string headerValue(std::string_view line)
{
    line.remove_prefix(line.find(':') + 1);
    return std::string(unicode::trimmed(line));
}

void startAnswer(Transfer &transfer, std::string_view statusLine)
{
    transfer.headersComplete = false;
    const std::size_t blank = statusLine.find(' ');
    transfer.status =
        blank == std::string_view::npos ? 0 : std::atoi(std::string(statusLine.substr(blank + 1, 3)).c_str());
    transfer.contentEncoding.clear();
    transfer.etag.clear();
    transfer.lastModified.clear();
    transfer.decoder.reset();
}

size_t watchHeaders(char *data, size_t size, size_t count, void *state)
{
    const std::string_view line(data, size * count);
    auto *transfer = static_cast<Transfer *>(state);
    if (line.substr(0, 5) == "HTTP/") {
        startAnswer(*transfer, line);
    } else if (line == "\r\n" || line == "\n") {
        transfer->headersComplete = true;
        transfer->decoder = std::make_unique<ContentDecoder>(
            transfer->contentEncoding, [transfer](std::string_view bytes) { return keepBody(*transfer, bytes); });
    } else if (hasName(line, "content-encoding")) {
        // Several such headers are one list.
        transfer->contentEncoding += (transfer->contentEncoding.empty() ? "" : ",") + headerValue(line);
    } else if (hasName(line, "etag")) {
        transfer->etag = headerValue(line);
    } else if (hasName(line, "last-modified")) {
        transfer->lastModified = headerValue(line);
    }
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

// A connection that failed because no route leads to the network.
bool networkUnreachable(CURL *handle)
{
    long error = 0;
    curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &error);
    return error == ENETUNREACH;
}

HttpError::Kind kindOf(CURLcode result, const Transfer &transfer, bool throughProxy, CURL *handle)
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
        return networkUnreachable(handle) ? HttpError::Kind::NetworkUnreachable : HttpError::Kind::ConnectFailed;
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
        if (transfer.tooLarge)
            return HttpError::Kind::TooLarge;
        return transfer.decoder ? HttpError::Kind::BadEncoding : HttpError::Kind::Other;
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
    Transfer transfer;
    transfer.body = &response.body;
    transfer.maxBodyBytes = options.maxBodyBytes;
    // The answer is decoded here, not by the client, which takes a
    // compressed stream cut short for a whole one: only the codings that are
    // checked are offered.
    std::unique_ptr<curl_slist, HeaderListDeleter> headerList(
        curl_slist_append(nullptr, (std::string("Accept-Encoding: ") + ContentDecoder::kAccepted).c_str()));
    bool listed = headerList != nullptr;
    for (const std::string &header : options.headers)
        listed = listed && curl_slist_append(headerList.get(), header.c_str());
    if (!listed)
        throw HttpError(HttpError::Kind::Other, "Cannot start the HTTP client: no memory");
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
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(handle, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receiveBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, watchHeaders);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);

    const std::string shown = addressForDisplay(url);
    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && transfer.refusedCut)) {
        const HttpError::Kind kind = kindOf(result, transfer, !proxy.empty(), handle);
        std::string reason = unicode::readUtf8(errorText[0] ? errorText : curl_easy_strerror(result));
        if (kind == HttpError::Kind::TooLarge)
            reason = "the body exceeds " + std::to_string(options.maxBodyBytes) + " bytes";
        else if (kind == HttpError::Kind::BadEncoding)
            reason = transfer.decoder->reason();
        throw HttpError(kind, "Cannot fetch " + shown + ": " + reason);
    }
    if (!transfer.headersComplete)
        throw HttpError(HttpError::Kind::BadAnswer,
                        "Cannot fetch " + shown + ": the connection closed before the answer was complete");

    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);
    // A "204 No Content" has no body to be whole.
    if (!isRefusal(response.status) && response.status != 204
        && transfer.decoder->finish() != ContentDecoder::Outcome::Whole)
        throw HttpError(HttpError::Kind::BadEncoding, "Cannot fetch " + shown + ": " + transfer.decoder->reason());
    char *contentType = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        response.contentType = contentType;
    response.etag = transfer.etag;
    response.lastModified = transfer.lastModified;
    return response;
}

} // namespace core
