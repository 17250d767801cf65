#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core::weather {

// The length of the valid UTF-8 sequence that starts the text (1 to 4), or 0
// when it starts with a byte that begins none.
std::size_t utf8SequenceLength(std::string_view text);

// A text fit for one field of a record or a message: valid UTF-8 (a byte
// that is not becomes '?'), control characters turned into blanks, blanks
// collapsed and trimmed, and cut at a character boundary to at most
// `maxBytes` bytes.
std::string printableText(std::string_view text, std::size_t maxBytes);

} // namespace core::weather
