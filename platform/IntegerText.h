#pragma once

#include <QString>
#include <optional>

// The whole-number rules of core/text/IntegerText.h for texts the widgets hold.
namespace platform {

std::optional<int> tryStrToInt(const QString &text);

// Raises Error("'<text>' is not a valid integer value") when the text is not a whole number.
int StrToInt(const QString &text);

int StrToIntDef(const QString &text, int fallback);

} // namespace platform
