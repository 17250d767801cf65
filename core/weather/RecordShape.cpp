#include "core/weather/RecordShape.h"

#include "core/weather/SourceSignature.h"
#include "core/weather/TextScan.h"

#include <algorithm>
#include <array>
#include <string>

namespace core::weather {

namespace {

// Enough of the start to tell text from binary data.
constexpr std::size_t kSniffedBytes = 64 * 1024;

std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return lower;
}

bool isBinaryType(std::string_view contentType)
{
    const std::string type = lowerAscii(trimBlanks(contentType.substr(0, contentType.find(';'))));
    static constexpr std::array<std::string_view, 4> families = {"image/", "audio/", "video/", "font/"};
    static constexpr std::array<std::string_view, 4> archives = {"application/zip", "application/gzip",
                                                                 "application/x-gzip", "application/pdf"};
    return std::any_of(families.begin(), families.end(), [&](std::string_view f) { return type.starts_with(f); })
        || std::find(archives.begin(), archives.end(), type) != archives.end();
}

// Text in any 8-bit code page has no control characters but blanks.
bool hasControlBytes(std::string_view start)
{
    return std::any_of(start.begin(), start.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' && byte != '\v';
    });
}

// "<a", "</", "<!", "<?": the start of a tag, a comment or a declaration.
bool hasMarkup(std::string_view text)
{
    for (std::size_t at = text.find('<'); at != std::string_view::npos && at + 1 < text.size();
         at = text.find('<', at + 1)) {
        const char next = text[at + 1];
        if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '/' || next == '!' || next == '?')
            return true;
    }
    return false;
}

} // namespace

bool isBinaryAnswer(std::string_view body, std::string_view contentType)
{
    // A zero byte anywhere: a text cut there would be read on as if whole.
    return isBinaryType(contentType) || body.find('\0') != std::string_view::npos
        || hasControlBytes(body.substr(0, kSniffedBytes));
}

bool isWeatherRecord(std::string_view body)
{
    const std::string_view line = trimBlanks(body);
    const bool controls = std::any_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t';
    });
    return line.find('|') != std::string_view::npos && !controls && !hasMarkup(line);
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

bool passesAsRecord(std::string_view body, std::string_view contentType)
{
    if (isBinaryAnswer(body, contentType))
        return false;
    const std::string_view text = trimBlanks(withoutByteOrderMark(body));
    return !text.empty() && text.front() != '<' && text.front() != '{' && text.front() != '['
        && !hasSourceSignature(text) && isWeatherRecord(body);
}

} // namespace core::weather
