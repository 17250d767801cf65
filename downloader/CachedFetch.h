#pragma once

#include "core/http/HttpClient.h"

#include <optional>
#include <string>

// An answer through the answer cache: the kept one while its source's
// interval lasts, else the source's, asked with the kept one's validators (a
// 304 serves the kept body and renews it). A successful answer of a source
// with an interval is kept for the next run.
struct CachedAnswer
{
    std::optional<core::HttpResponse> response;
    // Without a response: why no answer came, or the status the source refused with.
    std::optional<core::HttpError> error;
    int refusedStatus = 0;
};

CachedAnswer cachedGet(const std::string &address, const core::HttpOptions &options);
