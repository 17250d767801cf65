#pragma once

#include "core/Error.h"
#include "core/Limits.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct HttpOptions
{
    // Proxy as "host", "host:port" or "http://host:port"; empty means a direct
    // connection, whatever the environment's proxy variables say. When it names
    // no port, a proxyPort from 1 to 65535 is the proxy's port, else 1080.
    std::string proxy;
    int proxyPort = 0;
    int connectTimeoutMs = limits::kConnectMs;
    int transferTimeoutMs = limits::kTransferMs;
    // A body may have at most this many bytes; reading stops there. A larger
    // successful answer is an error; a refused one (299 and above) comes back
    // with its body cut there. Zero: no limit.
    std::int64_t maxBodyBytes = 0;
    // Further request headers, each "Name: value".
    std::vector<std::string> headers;
};

struct HttpResponse
{
    int status = 0;
    std::string body;
    std::string contentType;
    // The validators of the answer, for a conditional request later; empty when not sent.
    std::string etag;
    std::string lastModified;
};

// Why no answer was had. The message is technical: the address (without its
// password) and the HTTP client's own reason.
class HttpError : public Error
{
public:
    enum class Kind {
        NoAddress,
        // Not an http or https address, or not an address at all.
        BadAddress,
        // A blank or a control character (a line break, for one) inside the address.
        BlankInAddress,
        HostNotFound,
        ProxyNotFound,
        // The network the server (or the proxy) lies in cannot be reached from here.
        NetworkUnreachable,
        // Nobody accepts connections at the server or, through a proxy, at the proxy.
        ConnectFailed,
        TimedOut,
        // Through a proxy, no answer came in time: from the proxy or from the server behind it.
        ProxyTimedOut,
        Tls,
        TooManyRedirects,
        // The body is larger than maxBodyBytes.
        TooLarge,
        // Cut off, or headers too long to take.
        BadAnswer,
        // The answer has no HTTP status line: an HTTP/0.9 server or binary data.
        NotHttp,
        // The body is compressed in a coding that was not offered, or its
        // stream is broken, cut short or followed by more bytes.
        BadEncoding,
        Other,
    };
    HttpError(Kind kind, const std::string &message) : Error(message), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// The User-Agent header sent with every request.
inline constexpr const char *kUserAgent = "Ovzdusak2/1.0";

// A GET of the address (UTF-8) with redirects followed (at most 10). The
// answer may come compressed (gzip or deflate, the codings offered); the body
// is the decoded one, and the limit applies to it, so a small compressed
// answer that unpacks to a huge one stops at the limit. A successful answer
// whose compressed stream is not whole is no answer. Raises HttpError when
// no answer was had.
HttpResponse httpGet(std::string_view url, const HttpOptions &options);

} // namespace core
