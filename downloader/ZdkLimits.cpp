#include "downloader/ZdkLimits.h"

#include <QByteArray>

namespace {

int timeFromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

qint64 sizeFromEnvironment(const char *name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qgetenv(name).toLongLong(&ok);
    return ok && value > 0 && value < fallback ? value : fallback;
}

} // namespace

ZdkLimits zdkLimits()
{
    ZdkLimits limits;
    limits.connectMs = timeFromEnvironment("ZDK_CONNECT_TIMEOUT_MS", limits.connectMs);
    limits.transferMs = timeFromEnvironment("ZDK_TRANSFER_TIMEOUT_MS", limits.transferMs);
    limits.searchMs = timeFromEnvironment("ZDK_SEARCH_TIMEOUT_MS", limits.searchMs);
    limits.deliveryMs = timeFromEnvironment("ZDK_DELIVERY_TIMEOUT_MS", limits.deliveryMs);
    limits.recordBytes = sizeFromEnvironment("ZDK_RECORD_LIMIT_BYTES", limits.recordBytes);
    limits.fileBytes = sizeFromEnvironment("ZDK_FILE_LIMIT_BYTES", limits.fileBytes);
    return limits;
}
