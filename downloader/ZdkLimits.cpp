#include "downloader/ZdkLimits.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

namespace {

bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A whole number between optional blanks, in the given base; base 0 reads the
// base from the prefix ("0x", "0b", "0").
std::optional<std::int64_t> wholeNumber(std::string_view text, int base)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto prefixed = [&](char letter) {
        return text.size() > 2 && text[0] == '0' && (text[1] == letter || text[1] == letter - 'a' + 'A');
    };
    if (base == 0 && prefixed('x')) {
        base = 16, text.remove_prefix(2);
    } else if (base == 0 && prefixed('b')) {
        base = 2, text.remove_prefix(2);
    } else if (base == 0) {
        base = text.size() > 1 && text[0] == '0' ? 8 : 10;
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        int digit = base;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'z')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'Z')
            digit = c - 'A' + 10;
        if (digit >= base)
            return std::nullopt;
        if (magnitude > (std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1 - digit) / base)
            return std::nullopt;
        magnitude = magnitude * base + digit;
    }
    if (magnitude > std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0))
        return std::nullopt;
    return negative ? std::int64_t(-magnitude) : std::int64_t(magnitude);
}

int timeFromEnvironment(const char *name, int fallback)
{
    // An int never takes more characters than this, prefix included.
    constexpr std::size_t kLongest = 13;
    const char *text = std::getenv(name);
    if (!text || std::strlen(text) > kLongest)
        return fallback;
    const auto value = wholeNumber(text, 0);
    return value && *value > 0 && *value <= std::numeric_limits<int>::max() ? int(*value) : fallback;
}

std::int64_t sizeFromEnvironment(const char *name, std::int64_t fallback)
{
    const char *text = std::getenv(name);
    const auto value = text ? wholeNumber(text, 10) : std::nullopt;
    return value && *value > 0 && *value < fallback ? *value : fallback;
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
