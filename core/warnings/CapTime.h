#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace core::warnings {

// A moment, to the second, as the warnings give them.
using Moment = std::chrono::sys_seconds;

// "2026-07-17T17:07:33+02:00": the date and time with seconds and the offset
// from UTC (or "Z"), as CAP writes every time. Nothing for any other text.
std::optional<Moment> momentFromCapTime(std::string_view text);

} // namespace core::warnings
