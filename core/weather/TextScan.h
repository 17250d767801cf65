#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// Small scanners for the plain-text formats; none of them allocates more than
// its result, and each stops at the limit it is given.
namespace core::weather {

// A decimal number that fills the whole text: optional sign, digits, an
// optional fraction after '.' (or after ',' when allowed) and an exponent.
// Infinity, NaN and anything else give nothing.
std::optional<double> parseDecimal(std::string_view text, bool commaSeparates = false);

// Runs of non-blank characters (blanks: space, tab, CR, LF, FF, VT), at most
// `limit` of them.
std::vector<std::string_view> splitAtBlanks(std::string_view text, std::size_t limit);

// The text up to its first line end, and what follows that line end.
std::string_view firstLine(std::string_view text);
std::string_view afterFirstLine(std::string_view text);

std::string_view trimBlanks(std::string_view text);

} // namespace core::weather
