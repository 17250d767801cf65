#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace core::zone {

// The rule a zone file's footer gives for the times after its last listed
// change, in the form of POSIX's TZ variable: "CET-1CEST,M3.5.0,M10.5.0/3"
// (standard time one hour ahead of UTC; daylight time from 02:00 on the last
// Sunday of March to 03:00 on the last Sunday of October). Only dates of the
// form Mm.w.d are read, which is what every zone with daylight time uses.
class PosixZoneRule
{
public:
    static std::optional<PosixZoneRule> parse(std::string_view text);

    // Seconds ahead of UTC at the moment.
    int offsetAt(std::chrono::sys_seconds moment) const;

    // The day of a year the rule's change falls on, and the local time of day.
    struct ChangeDay
    {
        unsigned month = 0;
        unsigned week = 0; // 1 to 4, or 5 for the last one
        unsigned weekday = 0; // 0 = Sunday
        int secondsIntoDay = 2 * 3600;
    };

private:
    int m_standardOffset = 0;
    std::optional<int> m_daylightOffset;
    ChangeDay m_daylightStarts;
    ChangeDay m_daylightEnds;
};

} // namespace core::zone
