#include "downloader/AnswerCache.h"

#include "downloader/WeatherConversion.h"

#include "core/files/AtomicFile.h"
#include "core/files/RegularFile.h"
#include "core/http/Address.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace {

// The file's first line; the address follows without its password, so that
// none is written to disk, then the Content-Type and the body.
constexpr std::string_view kMagic = "ZDK answer 1\n";

// Without the weather module no answer is kept, nor served.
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

std::optional<std::chrono::system_clock::time_point> modified(const std::string &path)
{
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    const auto since = std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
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

} // namespace

AnswerCache::AnswerCache(std::string folder) : m_folder(std::move(folder))
{
}

std::string AnswerCache::fileFor(const std::string &address) const
{
    char name[40];
    std::snprintf(name, sizeof name, "answer-%016llx", static_cast<unsigned long long>(addressHash(address)));
    return m_folder + '/' + name;
}

std::optional<core::HttpResponse> AnswerCache::fresh(const std::string &address, std::int64_t maxBytes) const
{
    const std::string path = fileFor(address);
    const auto came = modified(path);
    if (!came)
        return std::nullopt;
    core::FileProblem problem = core::FileProblem::None;
    const std::string header = std::string(kMagic) + core::addressForDisplay(address) + '\n';
    const std::string text = core::readRegularFile(path, maxBytes + std::int64_t(header.size()) + 1024, &problem);
    if (problem != core::FileProblem::None || !std::string_view(text).starts_with(header))
        return std::nullopt;
    std::size_t at = header.size();
    const auto contentType = nextLine(text, at);
    if (!contentType || std::int64_t(text.size() - at) > maxBytes)
        return std::nullopt;
    core::HttpResponse response;
    response.status = 200;
    response.contentType = std::string(*contentType);
    response.body = text.substr(at);
    // A clock set back makes every answer look old, never new.
    const auto age = std::chrono::system_clock::now() - *came;
    if (age < std::chrono::seconds(0) || age >= intervalOf(response.body, response.contentType))
        return std::nullopt;
    return response;
}

void AnswerCache::keep(const std::string &address, const core::HttpResponse &response) const
{
    if (response.contentType.find('\n') != std::string::npos
        || intervalOf(response.body, response.contentType) <= std::chrono::seconds(0))
        return;
    std::error_code ignored;
    std::filesystem::create_directories(m_folder, ignored);
    const std::string text = std::string(kMagic) + core::addressForDisplay(address) + '\n' + response.contentType
        + '\n' + response.body;
    core::replaceFile(fileFor(address), text);
}
