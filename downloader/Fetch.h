#pragma once

#include "downloader/ZdkLimits.h"
#include "downloader/ZdkSettings.h"

#include "core/http/HttpClient.h"

#include <cstdint>
#include <string>
#include <string_view>

// How the address is fetched: through the proxy of the settings, within the
// time limits, taking at most maxBodyBytes.
core::HttpOptions fetchOptions(const ZdkSettings &settings, const ZdkLimits &limits, std::int64_t maxBodyBytes);

// A final status below 299 counts as success; everything else delivers nothing.
inline bool isSuccessStatus(int status)
{
    return status < 299;
}

// The body as the downloader holds it: up to its first zero byte.
std::string_view bodyUpToFirstZero(std::string_view body);
