#pragma once

#include "downloader/ZdkSettings.h"

#include "platform/http/HttpClient.h"

#include <QByteArray>

// How the address is fetched: through the proxy of the settings, with time
// limits of 15 s to connect and 60 s for the whole exchange. Tests shorten
// them with ZDK_CONNECT_TIMEOUT_MS and ZDK_TRANSFER_TIMEOUT_MS (milliseconds;
// anything but a positive whole number keeps the default).
platform::HttpOptions fetchOptions(const ZdkSettings &settings);

// A final status below 299 counts as success; everything else delivers nothing.
inline bool isSuccessStatus(int status)
{
    return status < 299;
}

// The body as the downloader holds it: up to its first zero byte.
QByteArray bodyUpToFirstZero(const QByteArray &body);
