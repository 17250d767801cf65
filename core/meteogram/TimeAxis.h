#pragma once

#include "core/weather/HourlyJson.h"

#include <chrono>
#include <span>
#include <string_view>
#include <vector>

// The meteogram's time axis: the 48 hours from the hour now, each moment at
// its true place, so that a day with a daylight-saving change is 23 or 25
// hours wide. Places across are fractions: 0 at the first hour, 1 at the last.
namespace core::meteogram {

class TimeAxis
{
public:
    static constexpr std::chrono::hours kSpan{48};

    // From the whole hour (UTC) that holds `now`, which is the whole local
    // hour wherever the offset is whole hours.
    explicit TimeAxis(std::chrono::sys_seconds now);

    std::chrono::sys_seconds start() const { return m_start; }
    std::chrono::sys_seconds end() const { return m_start + kSpan; }
    double x(std::chrono::sys_seconds moment) const;

    // The forecast's hours from the start to the end, both included.
    std::span<const weather::ForecastHour> within(std::span<const weather::ForecastHour> hours) const;

private:
    std::chrono::sys_seconds m_start;
};

// An hour as its label shows it: the place's clock.
struct HourMark
{
    double x = 0;
    int localHour = 0;
};

// A day of the place, from where it starts on the axis (0 for a day begun
// before it) to where the next one starts (or 1).
struct DayMark
{
    double from = 0;
    double to = 1;
    bool startsAtMidnight = false; // a line is drawn at `from`
    std::chrono::year_month_day date{};
    std::string_view weekdayName; // "pondělí"
};

std::vector<HourMark> hourMarks(const TimeAxis &axis, std::span<const weather::ForecastHour> hours);
std::vector<DayMark> dayMarks(const TimeAxis &axis, std::span<const weather::ForecastHour> hours);

} // namespace core::meteogram
