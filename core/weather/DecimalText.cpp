#include "core/weather/DecimalText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace core::weather {

namespace {

// Longer than any number a weather source writes; the copy below stays small.
constexpr std::size_t kLongestNumber = 64;

} // namespace

std::optional<double> parseDecimal(std::string_view text, bool commaSeparates)
{
    if (text.empty() || text.size() > kLongestNumber)
        return std::nullopt;
    std::string plain(text);
    if (plain.front() == '+')
        plain.erase(0, 1);
    for (char &c : plain) {
        const bool allowed = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+'
            || (c == ',' && commaSeparates);
        if (!allowed)
            return std::nullopt; // keeps out "inf", "nan" and hexadecimal
        if (c == ',')
            c = '.';
    }
    double value = 0;
    const char *end = plain.data() + plain.size();
    const auto [stop, error] = std::from_chars(plain.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace core::weather
