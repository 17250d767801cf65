#pragma once

#include <QString>
#include <optional>

namespace platform {

// Whole numbers in texts: optional blanks and sign, then decimal digits, or
// hexadecimal after "$" or "0x"; the value must fit a signed 32-bit integer.

std::optional<int> tryStrToInt(const QString &text);

// Raises Error("'<text>' is not a valid integer value") when the text is not a whole number.
int StrToInt(const QString &text);

int StrToIntDef(const QString &text, int fallback);

} // namespace platform
