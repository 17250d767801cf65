#include "core/http/Address.h"

#include "core/text/Unicode.h"

#include <algorithm>
#include <cstdlib>
#include <idn2.h>

namespace core {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Where the host part ends, the last "@" before it is the end of the user
// and password; an address that starts with its path is searched whole.
std::size_t lastAtBefore(std::string_view text, std::size_t end)
{
    return text.rfind('@', end == 0 ? npos : end - 1);
}

// Where the host part starts and ends: after "scheme://" and up to the path.
struct Authority
{
    std::size_t start;
    std::size_t end;
};

Authority authorityOf(std::string_view url)
{
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme == npos ? 0 : scheme + 3;
    const std::size_t slash = url.find('/', start);
    return {start, slash == npos ? url.size() : slash};
}

// Top-level domains under which international names are shown in their own letters.
constexpr std::string_view kUnicodeDomains[] = {
    "ac", "ar", "asia", "at", "biz", "br", "cat", "ch", "cl", "cn", "com", "de", "dk", "es", "fi", "gr", "hu", "il",
    "info", "io", "is", "ir", "jp", "kr", "li", "lt", "lu", "lv", "museum", "name", "net", "no", "nu", "nz", "org",
    "pl", "pr", "se", "sh", "tel", "th", "tm", "tw", "ua", "vn", "xn--fiqs8s", "xn--fiqz9s", "xn--fzc2c9e2c",
    "xn--j6w193g", "xn--kprw13d", "xn--kpry57d", "xn--mgba3a4f16a", "xn--mgba3a4fra", "xn--mgbaam7a8h",
    "xn--mgbayh7gpa", "xn--mgberp4a5d4ar", "xn--ogbpf8fl", "xn--p1ai", "xn--wgbh1c", "xn--wgbl6a",
    "xn--xkc2al3hye2a"};

// The host converted by the international-names library; as it was when it cannot be.
std::string converted(const std::string &host, int (*convert)(const char *, char **, int), int flags)
{
    char *result = nullptr;
    if (convert(host.c_str(), &result, flags) != IDN2_OK)
        return host;
    std::string text(result);
    idn2_free(result);
    return text;
}

bool showsUnicode(std::string_view asciiHost)
{
    const std::size_t dot = asciiHost.rfind('.');
    const std::string_view domain = asciiHost.substr(dot == npos ? 0 : dot + 1);
    return std::find(std::begin(kUnicodeDomains), std::end(kUnicodeDomains), domain) != std::end(kUnicodeDomains);
}

} // namespace

std::string addressForDisplay(std::string_view url)
{
    const Authority authority = authorityOf(url);
    const std::size_t at = lastAtBefore(url, authority.end);
    if (at == npos || at < authority.start)
        return std::string(url);
    const std::size_t colon = url.find(':', authority.start);
    if (colon == npos || colon > at)
        return std::string(url);
    return std::string(url.substr(0, colon)) + std::string(url.substr(at));
}

std::string hostForDisplay(std::string_view url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == npos)
        return std::string(url);
    const std::size_t start = scheme + 3;
    std::size_t end = url.find_first_of("/?#", start);
    if (end == npos)
        end = url.size();
    std::string_view host = url.substr(start, end - start);
    if (const std::size_t at = host.rfind('@'); at != npos)
        host.remove_prefix(at + 1);
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        host = close == npos ? std::string_view() : host.substr(1, close - 1);
    } else if (const std::size_t colon = host.rfind(':'); colon != npos) {
        host.remove_suffix(host.size() - colon);
    }
    if (host.empty() || host.find_first_of(" \t\r\n<>\"{}|\\^`%") != npos)
        return std::string(url);
    const std::string lower = unicode::foldedCase(host);
    const bool isAscii = std::all_of(lower.begin(), lower.end(), [](char c) { return (c & 0x80) == 0; });
    const std::string ascii =
        isAscii ? lower : converted(lower, idn2_to_ascii_8z, IDN2_NONTRANSITIONAL | IDN2_NFC_INPUT);
    const bool international = !isAscii || ascii.find("xn--") != npos;
    return international && showsUnicode(ascii) ? converted(ascii, idn2_to_unicode_8z8z, 0) : ascii;
}

std::string proxyAddress(std::string_view proxy, int proxyPort)
{
    const std::string_view text = unicode::trimmed(proxy);
    if (text.empty())
        return {};
    const Authority authority = authorityOf(text);
    const std::size_t at = lastAtBefore(text, authority.end);
    const std::size_t hostStart = at == npos || at < authority.start ? authority.start : at + 1;
    // A bracketed IPv6 address holds colons of its own.
    std::size_t portColon = npos;
    if (text.substr(hostStart).substr(0, 1) == "[") {
        const std::size_t close = text.find(']', hostStart);
        if (close != npos && close + 1 < authority.end && text[close + 1] == ':')
            portColon = close + 1;
    } else {
        portColon = text.find(':', hostStart);
        if (portColon != npos && portColon >= authority.end)
            portColon = npos;
    }
    if (portColon != npos && portColon + 1 < authority.end)
        return std::string(text);
    const int port = proxyPort >= 1 && proxyPort <= 65535 ? proxyPort : 1080;
    const std::size_t hostEnd = portColon != npos ? portColon : authority.end;
    return std::string(text.substr(0, hostEnd)) + ':' + std::to_string(port) + std::string(text.substr(authority.end));
}

} // namespace core
