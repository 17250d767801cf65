#include "downloader/AnswerCache.h"

#include "downloader/WeatherConversion.h"

#include "core/http/Address.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

using Clock = std::chrono::system_clock;

// The file's first line. The address follows without its password, so that
// none is written to disk; then the interval in seconds, the ETag, the
// Last-Modified date, the Content-Type, each on a line, and the body.
constexpr std::string_view kMagic = "ZDK answer 2\n";
constexpr std::string_view kEntryPrefix = "answer-";
// Room for the lines before the body, besides the address.
constexpr std::size_t kHeadBytes = 8192;
// How long an answer with a validator is kept for a conditional request.
constexpr std::chrono::seconds kConfirmableFor = std::chrono::hours(24);

struct Entry
{
    std::string address;
    std::chrono::seconds interval{0};
    core::HttpResponse response;
    // Where the body starts in the file.
    std::size_t bodyAt = 0;

    bool hasValidator() const { return !response.etag.empty() || !response.lastModified.empty(); }
    // How long after it came the entry is of use.
    std::chrono::seconds lifetime() const { return hasValidator() ? std::max(interval, kConfirmableFor) : interval; }
};

// Without the weather module no answer is kept.
std::chrono::seconds intervalOf(std::string_view body, std::string_view contentType)
{
    try {
        return shortestInterval(body, contentType);
    } catch (const WeatherModuleMissing &) {
        return std::chrono::seconds(0);
    }
}

// 64-bit FNV-1a: short, and the same in every run.
std::uint64_t addressHash(std::string_view address)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : address) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string entryName(const std::string &address)
{
    char name[40];
    std::snprintf(name, sizeof name, "answer-%016llx", static_cast<unsigned long long>(addressHash(address)));
    return name;
}

// The next line of text from `at`, which moves past it.
std::optional<std::string_view> nextLine(std::string_view text, std::size_t &at)
{
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
        return std::nullopt;
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    return line;
}

// The lines before the body; the text may end anywhere after them.
std::optional<Entry> readEntry(std::string_view text)
{
    if (!text.starts_with(kMagic))
        return std::nullopt;
    std::size_t at = kMagic.size();
    const auto address = nextLine(text, at);
    const auto interval = nextLine(text, at);
    const auto etag = nextLine(text, at);
    const auto lastModified = nextLine(text, at);
    const auto contentType = nextLine(text, at);
    if (!contentType)
        return std::nullopt;
    Entry entry;
    long long seconds = 0;
    const auto [end, error] = std::from_chars(interval->data(), interval->data() + interval->size(), seconds);
    if (error != std::errc() || end != interval->data() + interval->size() || seconds <= 0)
        return std::nullopt;
    entry.address = std::string(*address);
    entry.interval = std::chrono::seconds(seconds);
    entry.response.status = 200;
    entry.response.etag = std::string(*etag);
    entry.response.lastModified = std::string(*lastModified);
    entry.response.contentType = std::string(*contentType);
    entry.bodyAt = at;
    return entry;
}

// A clock set back makes every entry look old, never new.
bool isWithin(Clock::time_point since, std::chrono::seconds duration)
{
    const auto age = Clock::now() - since;
    return age >= Clock::duration::zero() && age < duration;
}

} // namespace

std::vector<std::string> AnswerCache::Kept::conditionalHeaders() const
{
    std::vector<std::string> headers;
    if (!response.etag.empty())
        headers.push_back("If-None-Match: " + response.etag);
    if (!response.lastModified.empty())
        headers.push_back("If-Modified-Since: " + response.lastModified);
    return headers;
}

AnswerCache::AnswerCache(const std::string &folder) : m_folder(folder)
{
}

std::optional<AnswerCache::Kept> AnswerCache::find(const std::string &address, std::int64_t maxBytes) const
{
    if (!m_folder.isOpen())
        return std::nullopt;
    const std::string shown = core::addressForDisplay(address);
    const auto file = m_folder.read(entryName(address), maxBytes + std::int64_t(shown.size() + kHeadBytes));
    const auto entry = file ? readEntry(file->bytes) : std::nullopt;
    if (!entry || entry->address != shown || std::int64_t(file->bytes.size() - entry->bodyAt) > maxBytes
        || !isWithin(file->modified, entry->lifetime()))
        return std::nullopt;
    Kept kept;
    kept.response = entry->response;
    kept.response.body = file->bytes.substr(entry->bodyAt);
    kept.interval = entry->interval;
    kept.fresh = isWithin(file->modified, entry->interval);
    return kept;
}

void AnswerCache::keep(const std::string &address, const core::HttpResponse &response) const
{
    if (!m_folder.isOpen())
        return;
    const std::chrono::seconds interval = intervalOf(response.body, response.contentType);
    if (interval > std::chrono::seconds(0))
        write(address, response, interval);
}

void AnswerCache::renew(const std::string &address, const Kept &kept, const core::HttpResponse &notModified) const
{
    core::HttpResponse confirmed = kept.response;
    if (!notModified.etag.empty())
        confirmed.etag = notModified.etag;
    if (!notModified.lastModified.empty())
        confirmed.lastModified = notModified.lastModified;
    write(address, confirmed, kept.interval);
}

void AnswerCache::write(const std::string &address, const core::HttpResponse &response,
                        std::chrono::seconds interval) const
{
    const std::string shown = core::addressForDisplay(address);
    for (const std::string *line : {&shown, &response.etag, &response.lastModified, &response.contentType}) {
        if (line->find_first_of("\r\n") != std::string::npos)
            return;
    }
    m_folder.replace(entryName(address), std::string(kMagic) + shown + '\n' + std::to_string(interval.count()) + '\n'
                                             + response.etag + '\n' + response.lastModified + '\n'
                                             + response.contentType + '\n' + response.body);
    removeExpired();
}

// The folder holds a file or two per station, so every entry's lines are read.
void AnswerCache::removeExpired() const
{
    for (const core::PrivateFolder::Entry &file : m_folder.entries()) {
        if (!file.name.starts_with(kEntryPrefix))
            continue;
        const auto start = m_folder.readStart(file.name, kHeadBytes);
        const auto entry = start ? readEntry(start->bytes) : std::nullopt;
        // What is no entry (an older format, a file a crash left, a link) goes after a day.
        if (!isWithin(file.modified, entry ? entry->lifetime() : kConfirmableFor))
            m_folder.remove(file.name);
    }
}
