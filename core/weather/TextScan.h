#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// Small scanners for the plain-text formats; none of them allocates more than
// its result, and each stops at the limit it is given. They read no number
// (that is DecimalText), so that zdk can tell the formats apart without the
// number reader and the maths library it brings.
namespace core::weather {

// Runs of non-blank characters (blanks: space, tab, CR, LF, FF, VT), at most
// `limit` of them.
std::vector<std::string_view> splitAtBlanks(std::string_view text, std::size_t limit);

// The text up to its first line end, and what follows that line end.
std::string_view firstLine(std::string_view text);
std::string_view afterFirstLine(std::string_view text);

std::string_view trimBlanks(std::string_view text);

// A number of one to `most` decimal digits and nothing else: "07", "7".
std::optional<unsigned> digitsValue(std::string_view text, std::size_t most);

} // namespace core::weather
