#pragma once

#include <string>
#include <string_view>

// Files and records come in the Windows-1250 code page of the classic design,
// or in UTF-8. Text inside the programs is UTF-8.
namespace core {

enum class TextEncoding { Utf8, Windows1250 };

// Valid UTF-8 is taken as UTF-8; anything else as Windows-1250.
TextEncoding detectEncoding(std::string_view bytes);

// Bytes read as UTF-8 lose a leading byte order mark, and a byte that starts
// no valid sequence becomes U+FFFD. Every Windows-1250 byte has a character.
std::string decode(std::string_view bytes, TextEncoding encoding);
// Characters the encoding cannot hold become "?" (one for each UTF-16 code unit).
std::string encode(std::string_view text, TextEncoding encoding);
bool canEncode(std::string_view text, TextEncoding encoding);

// Decodes by the detected encoding.
std::string decodeText(std::string_view bytes);

// Decodes an HTTP body: the charset of its Content-Type when it names one we
// know, else UTF-8 when valid, else Windows-1250.
std::string decodeHttpBody(std::string_view body, std::string_view contentType);

} // namespace core
