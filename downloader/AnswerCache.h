#pragma once

#include "core/http/HttpClient.h"

#include <cstdint>
#include <optional>
#include <string>

// The last answer of each address, kept so that a source is not asked again
// sooner than it allows (core/weather/Politeness): a METAR file, for one,
// changes every 30 minutes, so a run within that time is served the answer
// kept from the last one. Only answers of the weather sources with such an
// interval are kept; a `|` record, an unrecognised answer or a refusal never.
//
// One file per address, named by a hash of it, written whole or not at all;
// the file's modification time is when the answer came. The folder may be
// deleted at any time: the next run asks the source again.
class AnswerCache
{
public:
    explicit AnswerCache(std::string folder);

    // The answer kept for the address, when its source's interval has not
    // yet passed since it came and it has at most maxBytes.
    std::optional<core::HttpResponse> fresh(const std::string &address, std::int64_t maxBytes) const;
    // Keeps a successful answer when its source asks for an interval. A
    // cache that cannot be written only means the source is asked again.
    void keep(const std::string &address, const core::HttpResponse &response) const;

    // The file that holds the address's answer.
    std::string fileFor(const std::string &address) const;

private:
    std::string m_folder;
};
