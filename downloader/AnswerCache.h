#pragma once

#include "core/files/PrivateFolder.h"
#include "core/http/HttpClient.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The last answer of each address, kept so that a source is not asked again
// sooner than it allows (core/weather/Politeness): a METAR file, for one,
// changes every 30 minutes, so a run within that time is served the answer
// kept from the last one. Only answers of the weather sources with such an
// interval are kept; a `|` record, an unrecognised answer or a refusal never.
// Past the interval, an answer with a validator (ETag, Last-Modified) is
// asked for again with a conditional request, for up to a day: an unchanged
// document then costs the source a "304 Not Modified" and no body.
//
// One file per address, named by a hash of it, written whole or not at all;
// it holds the interval, so that serving it needs no weather module, and its
// modification time is when the answer came or was last confirmed. The
// folder is used only when it is the user's alone (core::PrivateFolder);
// otherwise the run keeps nothing and serves nothing. It may be deleted at
// any time: the next run asks the source again.
class AnswerCache
{
public:
    struct Kept
    {
        // As it came: status 200, body, Content-Type and validators.
        core::HttpResponse response;
        std::chrono::seconds interval{0};
        // Within the interval: served without asking the source.
        bool fresh = false;

        // The request headers that ask for the answer only when it changed.
        std::vector<std::string> conditionalHeaders() const;
    };

    explicit AnswerCache(const std::string &folder);

    // The answer kept for the address, with a body of at most maxBytes:
    // within its interval, or past it when a conditional request can still
    // confirm it.
    std::optional<Kept> find(const std::string &address, std::int64_t maxBytes) const;
    // Keeps a successful answer when its source asks for an interval, and
    // removes the entries whose time has passed. A cache that cannot be
    // written only means the source is asked again.
    void keep(const std::string &address, const core::HttpResponse &response) const;
    // The source confirmed the kept answer unchanged: it counts from now on,
    // with the validators the confirmation brought.
    void renew(const std::string &address, const Kept &kept, const core::HttpResponse &notModified) const;

private:
    void write(const std::string &address, const core::HttpResponse &response, std::chrono::seconds interval) const;
    void removeExpired() const;

    core::PrivateFolder m_folder;
};
