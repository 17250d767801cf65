#pragma once

#include "core/Limits.h"

#include <cstdint>

// The limits of one run: those of core/Limits.h, which tests change through
// the environment. A time (ZDK_CONNECT_TIMEOUT_MS, ZDK_TRANSFER_TIMEOUT_MS,
// ZDK_SEARCH_TIMEOUT_MS, ZDK_DELIVERY_TIMEOUT_MS) takes any positive whole
// number of milliseconds, written as C writes it (decimal, "0x" hexadecimal,
// "0b" binary, "0" octal); a size (ZDK_RECORD_LIMIT_BYTES,
// ZDK_FILE_LIMIT_BYTES), a decimal number, can only be lowered, never raised
// past what the bus and the receivers take. Anything else keeps the default.
struct ZdkLimits
{
    int connectMs = core::limits::kConnectMs;
    int transferMs = core::limits::kTransferMs;
    int searchMs = core::limits::kWindowSearchMs;
    int deliveryMs = core::limits::kDeliveryMs;
    std::int64_t recordBytes = core::limits::kRecordBytes;
    std::int64_t fileBytes = core::limits::kFileBytes;
};

ZdkLimits zdkLimits();
