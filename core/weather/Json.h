#pragma once

// simdjson's DOM, wrapped for the readers: every look-up answers with an
// optional, so that a missing member, a null or a value of the wrong kind all
// read as "not given". The core is compiled with SIMDJSON_EXCEPTIONS=0, so
// nothing here can throw.
#include <simdjson.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace core::weather::json {

using Element = simdjson::dom::element;
using Array = simdjson::dom::array;

// Larger than any answer of the sources read here (a day of ten-minute
// values is about 200 KB); a larger body is not parsed.
constexpr std::size_t kLargestDocument = 8 * 1024 * 1024;

// A parsed document; it stays valid until another text is parsed on the
// same thread.
std::optional<Element> parse(std::string_view text);

std::optional<Element> member(std::optional<Element> object, std::string_view key);
std::optional<Array> array(std::optional<Element> element);
std::optional<Element> at(std::optional<Array> array, std::size_t index);
std::optional<double> number(std::optional<Element> element);
std::optional<std::string_view> text(std::optional<Element> element);
bool isObject(std::optional<Element> element);

} // namespace core::weather::json
