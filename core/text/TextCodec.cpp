#include "core/text/TextCodec.h"

#include "core/text/Unicode.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <optional>

namespace core {

namespace {

// Bytes 0x80 to 0xFF. The five bytes the code page leaves undefined map to
// the control characters of the same number, so every byte survives a round trip.
constexpr std::array<char16_t, 128> kWindows1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Nothing for a character the code page lacks.
std::optional<char> windows1250Byte(char32_t c)
{
    if (c < 0x80)
        return char(c);
    const auto found = std::find(kWindows1250High.begin(), kWindows1250High.end(), c);
    if (found == kWindows1250High.end())
        return std::nullopt;
    return char(0x80 + (found - kWindows1250High.begin()));
}

std::string lowered(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return lower;
}

std::string_view asciiTrimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string charsetOf(std::string_view contentType)
{
    std::size_t start = 0;
    while (start <= contentType.size()) {
        const std::size_t end = std::min(contentType.find(';', start), contentType.size());
        const std::string_view parameter = asciiTrimmed(contentType.substr(start, end - start));
        if (lowered(parameter.substr(0, 8)) == "charset=") {
            std::string name(asciiTrimmed(parameter.substr(8)));
            name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
            return lowered(name);
        }
        start = end + 1;
    }
    return {};
}

// A name as charsets are named: letters, digits and a few marks. The C
// library would read anything else as some other name.
bool isCharsetName(std::string_view name)
{
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':'
            || c == '+';
    };
    return std::all_of(name.begin(), name.end(), allowed)
        && std::any_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// Any other charset the C library knows; a byte it cannot read becomes U+FFFD.
std::optional<std::string> decodeWithCharset(std::string_view body, const std::string &charset)
{
    if (!isCharsetName(charset))
        return std::nullopt;
    const iconv_t converter = iconv_open("UTF-8", charset.c_str());
    if (converter == iconv_t(-1))
        return std::nullopt;
    std::string text;
    char buffer[4096];
    char *in = const_cast<char *>(body.data());
    std::size_t inLeft = body.size();
    const auto convert = [&](char **input, std::size_t *left) {
        char *out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(converter, input, left, &out, &outLeft);
        text.append(buffer, sizeof buffer - outLeft);
        return done != std::size_t(-1);
    };
    // A sequence cut off at the end is left out, as a decoder keeps it for
    // more input that never comes.
    while (!convert(&in, &inLeft)) {
        if (errno == E2BIG)
            continue;
        if (errno != EILSEQ || inLeft == 0)
            break;
        unicode::appendUtf8(text, 0xFFFD);
        ++in;
        --inLeft;
    }
    // What a stateful converter still holds.
    convert(nullptr, nullptr);
    iconv_close(converter);
    return unicode::readUtf8(text);
}

} // namespace

TextEncoding detectEncoding(std::string_view bytes)
{
    return unicode::isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1250;
}

std::string decode(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return unicode::readUtf8(bytes);
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        unicode::appendUtf8(text, byte < 0x80 ? char32_t(byte) : kWindows1250High[byte - 0x80]);
    }
    return text;
}

std::string encode(std::string_view text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return std::string(text);
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = unicode::nextCodePoint(text, at);
        if (const auto byte = windows1250Byte(c))
            bytes += *byte;
        else
            bytes += c < 0x10000 ? "?" : "??";
    }
    return bytes;
}

bool canEncode(std::string_view text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return true;
    for (std::size_t at = 0; at < text.size();) {
        if (!windows1250Byte(unicode::nextCodePoint(text, at)))
            return false;
    }
    return true;
}

std::string decodeText(std::string_view bytes)
{
    return decode(bytes, detectEncoding(bytes));
}

std::string decodeHttpBody(std::string_view body, std::string_view contentType)
{
    const std::string charset = charsetOf(contentType);
    if (charset == "utf-8" || charset == "utf8")
        return decode(body, TextEncoding::Utf8);
    if (charset == "windows-1250" || charset == "cp1250" || charset == "x-cp1250")
        return decode(body, TextEncoding::Windows1250);
    if (!charset.empty()) {
        if (auto text = decodeWithCharset(body, charset))
            return *std::move(text);
    }
    return decodeText(body);
}

} // namespace core
