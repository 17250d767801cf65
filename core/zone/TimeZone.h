#pragma once

#include "core/zone/PosixZoneRule.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace core::zone {

// A moment as the clocks of a place show it.
struct LocalTime
{
    std::chrono::year_month_day date{};
    std::chrono::weekday weekday{};
    int hour = 0;
    int minute = 0;
    int offsetSeconds = 0; // ahead of UTC
};

// What a place's clocks show at any moment, daylight-saving changes included,
// read from the system's zone database (TZif files, RFC 8536) as the C
// library reads it. It does not go through the C library: that would mean
// setting the process's TZ, which other threads may be reading.
class TimeZone
{
public:
    // "Europe/Prague" from $TZDIR or /usr/share/zoneinfo; nothing for a name
    // that is none, or a file that cannot be read.
    static std::optional<TimeZone> named(std::string_view name);
    // The bytes of a zone file.
    static std::optional<TimeZone> fromZoneFile(std::string_view bytes);
    // A place that keeps one offset the whole year.
    static TimeZone fixed(int offsetSeconds);

    int offsetAt(std::chrono::sys_seconds moment) const;
    LocalTime local(std::chrono::sys_seconds moment) const;

private:
    struct Change
    {
        std::int64_t at; // seconds since 1970, UTC
        int offset;
    };
    std::vector<Change> m_changes; // in time order
    int m_offsetBefore = 0;
    // For the times after the last change listed, when the file gives one.
    std::optional<PosixZoneRule> m_ruleAfter;
};

} // namespace core::zone
