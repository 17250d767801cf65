// The record helpers: fields match a plain split, temperatures follow the
// documented grammar and round half away from zero, the thermometer index
// stays in range and never falls as it warms, and only http/https links pass.
#include "FuzzInput.h"

#include "core/record/FieldValues.h"
#include "platform/IntegerText.h"
#include "viewer/reading/WeatherRecord.h"

#include <QStringList>
#include <climits>
#include <optional>

namespace {

// Exact rounding of a short ASCII decimal ("[ ]*[+-]?d+([.,]d+)?") done in
// integers; nullopt when the text is not of that form or too long to be exact.
std::optional<long long> roundedDecimal(const QString &field, bool *isDecimalForm)
{
    *isDecimalForm = false;
    qsizetype i = 0;
    while (i < field.size() && field[i] == u' ')
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == u'+' || field[i] == u'-'))
        negative = field[i++] == u'-';
    const auto isDigit = [&](qsizetype at) { return at < field.size() && field[at] >= u'0' && field[at] <= u'9'; };
    const qsizetype wholeStart = i;
    while (isDigit(i))
        ++i;
    const qsizetype wholeEnd = i;
    if (wholeEnd == wholeStart)
        return std::nullopt;
    qsizetype fractionStart = i, fractionEnd = i;
    if (i < field.size() && (field[i] == u'.' || field[i] == u',')) {
        fractionStart = ++i;
        while (isDigit(i))
            ++i;
        fractionEnd = i;
        if (fractionEnd == fractionStart)
            return std::nullopt;
    }
    if (i != field.size())
        return std::nullopt;
    *isDecimalForm = true;
    // Long texts are left to the double conversion; only the grammar is checked for them.
    if (wholeEnd - wholeStart > 15 || fractionEnd - fractionStart > 6)
        return std::nullopt;
    long long whole = 0;
    for (qsizetype j = wholeStart; j < wholeEnd; ++j)
        whole = whole * 10 + (field[j].unicode() - u'0');
    bool roundsUp = false;
    if (fractionEnd > fractionStart)
        roundsUp = field[fractionStart] >= u'5';
    const long long magnitude = whole + (roundsUp ? 1 : 0);
    return negative ? -magnitude : magnitude;
}

void checkFields(const QString &text, char separator, int n)
{
    const QString field = extractField(text, separator, n);
    const QString expected = n >= 1 ? text.split(QLatin1Char(separator)).value(n - 1) : QString();
    FUZZ_CHECK(field == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const char separator = input.byte() % 4 == 0 ? ';' : '|';
    const int n = input.int32();
    const QString record = QString::fromUtf8(input.rest());

    checkFields(record, separator, n);
    for (int i = 0; i <= 11; ++i)
        checkFields(record, separator, i);

    for (int i = 1; i <= 11; ++i) {
        const QString field = extractField(record, separator, i);
        const auto celsius = temperatureValue(field);
        bool decimalForm = false;
        const auto expected = roundedDecimal(field, &decimalForm);
        if (const auto whole = platform::tryStrToInt(field)) {
            FUZZ_CHECK(celsius == whole);
        } else if (!decimalForm) {
            // Anything outside the grammar (hex aside, taken above) is not a temperature.
            FUZZ_CHECK(!celsius);
        } else if (expected && *expected >= INT_MIN && *expected <= INT_MAX) {
            FUZZ_CHECK(celsius && *celsius == *expected);
        } else if (expected) {
            FUZZ_CHECK(!celsius);
        }

        if (celsius) {
            const int picture = core::thermometerPicture(*celsius);
            FUZZ_CHECK(picture >= 0 && picture <= 8);
            if (*celsius < INT_MAX)
                FUZZ_CHECK(core::thermometerPicture(*celsius + 1) >= picture);
        }

        if (isWebAddress(field)) {
            const QString lower = field.toLower();
            FUZZ_CHECK(lower.startsWith(u"http://") || lower.startsWith(u"https://"));
        }
    }

    const int picture = core::thermometerPicture(n);
    FUZZ_CHECK(picture >= 0 && picture <= 8);
    if (n < INT_MAX)
        FUZZ_CHECK(core::thermometerPicture(n + 1) >= picture);
    return 0;
}
