#pragma once

#include "platform/Limits.h"

// The limits of one run: those of platform/Limits.h, which tests change
// through the environment. A time (ZDK_CONNECT_TIMEOUT_MS,
// ZDK_TRANSFER_TIMEOUT_MS, ZDK_SEARCH_TIMEOUT_MS, ZDK_DELIVERY_TIMEOUT_MS)
// takes any positive whole number of milliseconds; a size
// (ZDK_RECORD_LIMIT_BYTES, ZDK_FILE_LIMIT_BYTES) can only be lowered, never
// raised past what the bus and the receivers take. Anything else keeps the default.
struct ZdkLimits
{
    int connectMs = platform::limits::kConnectMs;
    int transferMs = platform::limits::kTransferMs;
    int searchMs = platform::limits::kWindowSearchMs;
    int deliveryMs = platform::limits::kDeliveryMs;
    qint64 recordBytes = platform::limits::kRecordBytes;
    qint64 fileBytes = platform::limits::kFileBytes;
};

ZdkLimits zdkLimits();
