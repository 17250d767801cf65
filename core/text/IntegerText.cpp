#include "core/text/IntegerText.h"

#include "core/Error.h"

#include <cstdint>
#include <limits>
#include <string>

namespace core {

std::optional<int> tryStrToInt(std::string_view text)
{
    std::size_t at = 0;
    const std::size_t end = text.size();
    while (at < end && text[at] == ' ')
        ++at;

    bool negative = false;
    if (at < end && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }

    int base = 10;
    if (at < end && text[at] == '$') {
        base = 16;
        ++at;
    } else if (at + 1 < end && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }

    if (at == end)
        return std::nullopt;

    // The magnitude may reach one past the largest value, for the lowest one.
    const std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (; at < end; ++at) {
        const char c = text[at];
        int value;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else
            return std::nullopt;
        magnitude = magnitude * base + value;
        if (magnitude > limit)
            return std::nullopt;
    }
    return int(negative ? -magnitude : magnitude);
}

int StrToInt(std::string_view text)
{
    if (const auto value = tryStrToInt(text))
        return *value;
    throw Error("'" + std::string(text) + "' is not a valid integer value");
}

int StrToIntDef(std::string_view text, int fallback)
{
    return tryStrToInt(text).value_or(fallback);
}

} // namespace core
