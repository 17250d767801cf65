#pragma once

#include <optional>
#include <string_view>

// Whole numbers in texts: optional blanks and sign, then decimal digits, or
// hexadecimal after "$" or "0x"; the value must fit a signed 32-bit integer.
namespace core {

std::optional<int> tryStrToInt(std::string_view text);

// Raises Error("'<text>' is not a valid integer value") when the text is not a whole number.
int StrToInt(std::string_view text);

int StrToIntDef(std::string_view text, int fallback);

} // namespace core
