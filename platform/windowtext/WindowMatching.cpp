#include "platform/windowtext/WindowMatching.h"

#include "platform/Limits.h"

namespace platform {

namespace {

constexpr int kCaptionLength = 10;

// Only the letters A to Z fold; accented letters compare exactly.
char16_t foldAsciiLetter(QChar c)
{
    const char16_t code = c.unicode();
    return (code >= u'a' && code <= u'z') ? char16_t(code - u'a' + u'A') : code;
}

bool sameCharacter(QChar a, QChar b)
{
    return foldAsciiLetter(a) == foldAsciiLetter(b);
}

} // namespace

bool captionMatches(const QString &caption, const QString &wanted)
{
    const QString read = caption.left(limits::kWindowTextChars);
    // Compare like strnicmp over 10 characters: the end of the shorter text
    // counts as a character too.
    for (int i = 0; i < kCaptionLength; ++i) {
        const bool readEnded = i >= read.size();
        const bool wantedEnded = i >= wanted.size();
        if (readEnded || wantedEnded)
            return readEnded && wantedEnded;
        if (!sameCharacter(read[i], wanted[i]))
            return false;
    }
    return true;
}

bool childTextMatches(const QString &text, const QString &wanted)
{
    const QString read = text.left(limits::kWindowTextChars);
    if (read.size() != wanted.size())
        return false;
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (!sameCharacter(read[i], wanted[i]))
            return false;
    }
    return true;
}

} // namespace platform
