#pragma once

#include <string_view>

// What tells a `|` record from every other answer before any source's format
// is read. None of it needs the JSON parser, so a program that only passes
// records on can decide that without loading the readers.
namespace core::weather {

// Pictures, sound and archives by their Content-Type, a zero byte anywhere,
// or control characters (other than blanks) in the answer's start: no text in
// any 8-bit code page.
bool isBinaryAnswer(std::string_view body, std::string_view contentType);

// One line (blank lines around it allowed, as scripts leave them), a '|' in
// it, no control characters and no markup: a record as stations have always
// published it, in whatever code page.
bool isWeatherRecord(std::string_view body);

std::string_view withoutByteOrderMark(std::string_view text);

// True exactly for the answers that recogniseBody calls a WeatherRecord
// without the JSON parser: text that does not begin like markup or JSON,
// bears no plain-text source's signature and has the shape of a record. (A
// record that begins with '{' or '[' is told only after the JSON parser has
// refused it.)
bool passesAsRecord(std::string_view body, std::string_view contentType);

} // namespace core::weather
