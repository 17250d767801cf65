#include "core/meteogram/TimeAxis.h"

#include "core/weather/Wording.h"

#include <algorithm>

namespace core::meteogram {

using namespace std::chrono;
using weather::ForecastHour;

TimeAxis::TimeAxis(sys_seconds now) : m_start(floor<hours>(now)) {}

double TimeAxis::x(sys_seconds moment) const
{
    return duration<double>(moment - m_start) / duration<double>(kSpan);
}

std::span<const ForecastHour> TimeAxis::within(std::span<const ForecastHour> hours) const
{
    const auto first = std::lower_bound(hours.begin(), hours.end(), start(),
                                        [](const ForecastHour &hour, sys_seconds at) { return hour.at < at; });
    const auto last = std::upper_bound(first, hours.end(), end(),
                                       [](sys_seconds at, const ForecastHour &hour) { return at < hour.at; });
    return {first, last};
}

std::vector<HourMark> hourMarks(const TimeAxis &axis, std::span<const ForecastHour> hours)
{
    std::vector<HourMark> marks;
    for (const ForecastHour &hour : axis.within(hours))
        marks.push_back({axis.x(hour.at), hour.local.hour});
    return marks;
}

std::vector<DayMark> dayMarks(const TimeAxis &axis, std::span<const ForecastHour> hours)
{
    std::vector<DayMark> days;
    for (const ForecastHour &hour : axis.within(hours)) {
        if (!days.empty() && days.back().date == hour.local.date)
            continue;
        const double x = axis.x(hour.at);
        if (!days.empty())
            days.back().to = x;
        // A day whose midnight a clock change skipped starts at its first hour all the same.
        const bool begunHere = !days.empty() || (hour.local.hour == 0 && hour.local.minute == 0);
        days.push_back({begunHere ? x : 0.0, 1.0, begunHere, hour.local.date,
                        weather::wording::weekdayName(hour.local.weekday)});
    }
    return days;
}

} // namespace core::meteogram
