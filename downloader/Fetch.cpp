#include "downloader/Fetch.h"

namespace {

int limitFromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

platform::HttpOptions fetchOptions(const ZdkSettings &settings)
{
    platform::HttpOptions options;
    options.proxy = settings.ip;
    options.proxyPort = settings.port;
    options.connectTimeoutMs = limitFromEnvironment("ZDK_CONNECT_TIMEOUT_MS", options.connectTimeoutMs);
    options.transferTimeoutMs = limitFromEnvironment("ZDK_TRANSFER_TIMEOUT_MS", options.transferTimeoutMs);
    return options;
}

QByteArray bodyUpToFirstZero(const QByteArray &body)
{
    const qsizetype zero = body.indexOf('\0');
    return zero < 0 ? body : body.left(zero);
}
