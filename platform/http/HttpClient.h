#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

struct HttpOptions
{
    // Proxy as "host" or "host:port"; empty means a direct connection, whatever
    // the environment's proxy variables say. Without a port in it, a non-zero
    // proxyPort is the proxy's port.
    QString proxy;
    int proxyPort = 0;
    int connectTimeoutMs = 15000;
    int transferTimeoutMs = 60000;
};

struct HttpResponse
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

// A GET of the address with redirects followed (at most 10). Raises Error with
// a readable message when no answer was had (name resolution, connection,
// time-out, an empty or unsupported address).
HttpResponse httpGet(const QString &url, const HttpOptions &options);

} // namespace platform
