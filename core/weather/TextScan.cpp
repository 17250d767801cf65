#include "core/weather/TextScan.h"

#include <charconv>
#include <cmath>
#include <string>

namespace core::weather {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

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

std::vector<std::string_view> splitAtBlanks(std::string_view text, std::size_t limit)
{
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (tokens.size() < limit) {
        while (at < text.size() && isBlank(text[at]))
            ++at;
        if (at == text.size())
            break;
        const std::size_t start = at;
        while (at < text.size() && !isBlank(text[at]))
            ++at;
        tokens.push_back(text.substr(start, at - start));
    }
    return tokens;
}

std::string_view firstLine(std::string_view text)
{
    const std::size_t end = text.find_first_of("\r\n");
    return end == std::string_view::npos ? text : text.substr(0, end);
}

std::string_view afterFirstLine(std::string_view text)
{
    std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos)
        return {};
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
        ++end;
    return text.substr(end + 1);
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace core::weather
