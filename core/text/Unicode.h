#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What the rules need of Unicode to treat UTF-8 text the way the programs'
// Qt side treats its text: a character count in UTF-16 code units, Qt's
// blanks, and letter case folded as Qt folds it.
namespace core::unicode {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// The bytes read as UTF-8 text: a leading byte order mark goes, and every
// byte that starts no valid sequence becomes U+FFFD.
std::string readUtf8(std::string_view bytes);

// The next code point of UTF-8 text from `at`, which moves past it; a byte
// that starts no valid sequence reads as U+FFFD on its own.
char32_t nextCodePoint(std::string_view text, std::size_t &at);
void appendUtf8(std::string &text, char32_t codePoint);

std::u16string toUtf16(std::string_view text);
// A lone surrogate becomes "?".
std::string fromUtf16(std::u16string_view units);

// The text up to `units` UTF-16 code units; a pair cut in half leaves "?".
std::string leftUtf16(std::string_view text, std::size_t units);

// Blanks as Qt's trimming knows them: ASCII tab to carriage return, space,
// U+0085 and the Unicode space, line and paragraph separators.
bool isSpace(char32_t codePoint);
std::string_view trimmed(std::string_view text);

// Simple case folding; names that differ only in case fold alike.
char32_t foldCase(char32_t codePoint);
std::string foldedCase(std::string_view text);
bool equalIgnoringCase(std::string_view a, std::string_view b);

bool isLetterOrNumber(char32_t codePoint);

} // namespace core::unicode
