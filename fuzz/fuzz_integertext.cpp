// Whole-number conversion against a reference written here from the grammar:
// optional blanks and sign, then decimal digits, or hex digits after "$"/"0x".
#include "FuzzInput.h"

#include "platform/Error.h"
#include "platform/IntegerText.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace {

int digitValue(char16_t c, int base)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (base == 16 && c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Digit strings are compared by length after leading zeros go, so no
// arithmetic can overflow here whatever the input.
std::optional<int> reference(const std::u16string &s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (s.size() - i >= 2 && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == s.size())
        return std::nullopt;
    for (size_t j = i; j < s.size(); ++j) {
        if (digitValue(s[j], base) < 0)
            return std::nullopt;
    }
    while (i + 1 < s.size() && s[i] == u'0')
        ++i;
    if (s.size() - i > (base == 10 ? 10u : 8u))
        return std::nullopt;
    uint64_t magnitude = 0;
    for (; i < s.size(); ++i)
        magnitude = magnitude * unsigned(base) + unsigned(digitValue(s[i], base));
    const uint64_t limit = negative ? 2147483648u : 2147483647u;
    if (magnitude > limit)
        return std::nullopt;
    return negative ? int(-int64_t(magnitude)) : int(magnitude);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QString text = input.text();

    const auto value = platform::tryStrToInt(text);
    const auto expected = reference(text.toStdU16String());
    FUZZ_CHECK(value == expected);

    FUZZ_CHECK(platform::StrToIntDef(text, 12345) == expected.value_or(12345));
    bool threw = false;
    try {
        const int converted = platform::StrToInt(text);
        FUZZ_CHECK(expected && converted == *expected);
    } catch (const platform::Error &) {
        threw = true;
    }
    FUZZ_CHECK(threw == !expected.has_value());

    // What the program writes, it reads back.
    if (value)
        FUZZ_CHECK(platform::tryStrToInt(QString::number(*value)) == value);
    return 0;
}
