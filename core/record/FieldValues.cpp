#include "core/record/FieldValues.h"

#include "core/text/IntegerText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace core {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Blanks, an optional sign, digits, and optionally a point or a comma and
// more digits: the number's value, or nothing for any other text.
std::optional<double> decimalValue(std::string_view field)
{
    std::size_t at = field.find_first_not_of(' ');
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string number;
    if (field[at] == '+' || field[at] == '-')
        number += field[at++];
    const std::size_t wholeStart = at;
    while (at < field.size() && isDigit(field[at]))
        number += field[at++];
    if (at == wholeStart)
        return std::nullopt;
    if (at < field.size() && (field[at] == '.' || field[at] == ',')) {
        number += '.';
        const std::size_t fractionStart = ++at;
        while (at < field.size() && isDigit(field[at]))
            number += field[at++];
        if (at == fractionStart)
            return std::nullopt;
    }
    if (at != field.size())
        return std::nullopt;
    const bool signed_ = number.front() == '+' || number.front() == '-';
    double value = 0;
    const char *start = number.data() + (signed_ ? 1 : 0);
    const auto [end, error] = std::from_chars(start, number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return number.front() == '-' ? -value : value;
}

} // namespace

std::optional<double> measuredValue(std::string_view field)
{
    if (const auto whole = tryStrToInt(field))
        return *whole;
    return decimalValue(field);
}

std::optional<int> temperatureValue(std::string_view field)
{
    if (const auto whole = tryStrToInt(field))
        return whole;
    const auto value = decimalValue(field);
    if (!value)
        return std::nullopt;
    const double rounded = std::round(*value);
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(rounded);
}

int thermometerPicture(int celsius)
{
    if (celsius >= 25)
        return 8;
    if (celsius >= 0)
        return 3 + celsius / 5;
    if (celsius >= -5)
        return 2;
    if (celsius >= -10)
        return 1;
    return 0;
}

} // namespace core
