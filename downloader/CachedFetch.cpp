#include "downloader/CachedFetch.h"

#include "downloader/AnswerCache.h"
#include "downloader/Fetch.h"

#include "core/layout/ProgramLayout.h"

namespace {

constexpr int kNotModified = 304;

} // namespace

CachedAnswer cachedGet(const std::string &address, const core::HttpOptions &options)
{
    const AnswerCache cache(core::userCacheFolder());
    const std::optional<AnswerCache::Kept> kept = cache.find(address, options.maxBodyBytes);
    if (kept && kept->fresh)
        return {kept->response, {}, 0};
    core::HttpOptions asked = options;
    if (kept)
        asked.headers = kept->conditionalHeaders();
    core::HttpResponse response;
    try {
        response = core::httpGet(address, asked);
    } catch (const core::HttpError &error) {
        return {{}, error, 0};
    }
    // The kept answer is still the source's.
    if (kept && response.status == kNotModified) {
        cache.renew(address, *kept, response);
        return {kept->response, {}, 0};
    }
    if (!isSuccessStatus(response.status))
        return {{}, {}, response.status};
    cache.keep(address, response);
    return {std::move(response), {}, 0};
}
