#include "core/weather/Utf8Text.h"

namespace core::weather {

namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

std::size_t utf8SequenceLength(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char lowest = 0x80, highest = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            lowest = 0xA0; // no overlong forms
        if (lead == 0xED)
            highest = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            lowest = 0x90;
        if (lead == 0xF4)
            highest = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < lowest || byte(1) > highest)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(byte(i)))
            return 0;
    }
    return length;
}

std::string printableText(std::string_view text, std::size_t maxBytes)
{
    std::string clean;
    bool blankPending = false;
    while (!text.empty()) {
        std::size_t length = utf8SequenceLength(text);
        std::string_view character = text.substr(0, length);
        if (length == 0) {
            length = 1;
            character = "?";
        }
        const unsigned char first = static_cast<unsigned char>(character[0]);
        text.remove_prefix(length);
        if (first < 0x20 || first == 0x7F || first == ' ') {
            blankPending = !clean.empty();
            continue;
        }
        const std::size_t needed = character.size() + (blankPending ? 1 : 0);
        if (clean.size() + needed > maxBytes)
            break;
        if (blankPending)
            clean += ' ';
        clean += character;
        blankPending = false;
    }
    return clean;
}

} // namespace core::weather
