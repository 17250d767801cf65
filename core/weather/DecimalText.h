#pragma once

#include <optional>
#include <string_view>

namespace core::weather {

// A decimal number that fills the whole text: optional sign, digits, an
// optional fraction after '.' (or after ',' when allowed) and an exponent.
// Infinity, NaN and anything else give nothing.
std::optional<double> parseDecimal(std::string_view text, bool commaSeparates = false);

} // namespace core::weather
