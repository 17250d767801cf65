#pragma once

#include <chrono>
#include <optional>

// The moment of an observation when its source gives only part of it. A bare
// METAR report names the day of the month, a station's clientraw.txt the day
// and the month; either means the latest moment that fits and is not after
// `now` plus a day (a station's clock may run ahead, and "the 31st" read on
// the 1st lies in the month before).
namespace core::weather {

std::optional<std::chrono::sys_seconds> latestUtcOnDayOfMonth(unsigned day, std::chrono::seconds timeOfDay,
                                                              std::chrono::sys_seconds now);

// In the station's local time, which is taken to be the computer's own zone.
std::optional<std::chrono::sys_seconds> latestLocalOnDay(unsigned month, unsigned day, std::chrono::seconds timeOfDay,
                                                         std::chrono::sys_seconds now);

// A local civil time of the computer's time zone (TZ) in UTC; a time that
// the clocks skipped is moved past the gap, as the C library does.
std::optional<std::chrono::sys_seconds> utcFromLocalTime(std::chrono::local_seconds local);

// "12:51:21" (or "12:51") as a time of day.
std::optional<std::chrono::seconds> clockTime(unsigned hour, unsigned minute, unsigned second);

} // namespace core::weather
