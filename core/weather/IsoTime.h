#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace core::weather {

// "2024-01-15T13:15", with optional seconds and an optional 'Z', read as a
// local time `offsetSeconds` ahead of UTC and given back in UTC.
std::optional<std::chrono::sys_seconds> utcFromIsoText(std::string_view text, int offsetSeconds = 0);

// "2024-01-15": a calendar date, nothing else.
bool isIsoDate(std::string_view text);

// The record's form of a moment: "2026-12-18T04:30:00+00:00".
std::string isoUtcText(std::chrono::sys_seconds at);

} // namespace core::weather
