#pragma once

#include "downloader/ZdkLimits.h"
#include "downloader/ZdkSettings.h"

#include "platform/http/HttpClient.h"

#include <QByteArray>

// How the address is fetched: through the proxy of the settings, within the
// time limits, taking at most maxBodyBytes.
platform::HttpOptions fetchOptions(const ZdkSettings &settings, const ZdkLimits &limits, qint64 maxBodyBytes);

// A final status below 299 counts as success; everything else delivers nothing.
inline bool isSuccessStatus(int status)
{
    return status < 299;
}

// The body as the downloader holds it: up to its first zero byte.
QByteArray bodyUpToFirstZero(const QByteArray &body);
