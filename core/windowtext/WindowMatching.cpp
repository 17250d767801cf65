#include "core/windowtext/WindowMatching.h"

#include "core/Limits.h"
#include "core/text/Unicode.h"

#include <string>

namespace core {

namespace {

constexpr std::size_t kCaptionLength = 10;

// Only the letters A to Z fold; accented letters compare exactly.
char16_t foldAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c;
}

bool sameCharacter(char16_t a, char16_t b)
{
    return foldAsciiLetter(a) == foldAsciiLetter(b);
}

// What a reader of the window's text gets: its first characters.
std::u16string readText(std::string_view text)
{
    std::u16string read = unicode::toUtf16(text);
    if (read.size() > std::size_t(limits::kWindowTextChars))
        read.resize(std::size_t(limits::kWindowTextChars));
    return read;
}

} // namespace

bool captionMatches(std::string_view caption, std::string_view wanted)
{
    const std::u16string read = readText(caption);
    const std::u16string want = unicode::toUtf16(wanted);
    // Compare like strnicmp over 10 characters: the end of the shorter text
    // counts as a character too.
    for (std::size_t i = 0; i < kCaptionLength; ++i) {
        const bool readEnded = i >= read.size();
        const bool wantedEnded = i >= want.size();
        if (readEnded || wantedEnded)
            return readEnded && wantedEnded;
        if (!sameCharacter(read[i], want[i]))
            return false;
    }
    return true;
}

bool childTextMatches(std::string_view text, std::string_view wanted)
{
    const std::u16string read = readText(text);
    const std::u16string want = unicode::toUtf16(wanted);
    if (read.size() != want.size())
        return false;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (!sameCharacter(read[i], want[i]))
            return false;
    }
    return true;
}

} // namespace core
