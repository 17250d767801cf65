#include "downloader/Fetch.h"

core::HttpOptions fetchOptions(const ZdkSettings &settings, const ZdkLimits &limits, std::int64_t maxBodyBytes)
{
    core::HttpOptions options;
    options.proxy = settings.ip;
    options.proxyPort = settings.port;
    options.connectTimeoutMs = limits.connectMs;
    options.transferTimeoutMs = limits.transferMs;
    options.maxBodyBytes = maxBodyBytes;
    return options;
}

std::string_view bodyUpToFirstZero(std::string_view body)
{
    return body.substr(0, body.find('\0'));
}
