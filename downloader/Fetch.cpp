#include "downloader/Fetch.h"

platform::HttpOptions fetchOptions(const ZdkSettings &settings, const ZdkLimits &limits, qint64 maxBodyBytes)
{
    platform::HttpOptions options;
    options.proxy = settings.ip;
    options.proxyPort = settings.port;
    options.connectTimeoutMs = limits.connectMs;
    options.transferTimeoutMs = limits.transferMs;
    options.maxBodyBytes = maxBodyBytes;
    return options;
}

QByteArray bodyUpToFirstZero(const QByteArray &body)
{
    const qsizetype zero = body.indexOf('\0');
    return zero < 0 ? body : body.left(zero);
}
