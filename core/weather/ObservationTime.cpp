#include "core/weather/ObservationTime.h"

#include <ctime>

namespace core::weather {

namespace {

using namespace std::chrono;

// Months and years to look back before giving up: "the 31st" fits within two
// months, the 29th of February within eight years.
constexpr int kMonthsBack = 12;
constexpr int kYearsBack = 8;

} // namespace

std::optional<seconds> clockTime(unsigned hour, unsigned minute, unsigned second)
{
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return hours(hour) + minutes(minute) + seconds(second);
}

std::optional<sys_seconds> latestUtcOnDayOfMonth(unsigned dayOfMonth, seconds timeOfDay, sys_seconds now)
{
    const sys_seconds latest = now + days(1);
    const year_month_day latestDay(floor<days>(latest));
    const year_month newest = latestDay.year() / latestDay.month();
    for (int back = 0; back <= kMonthsBack; ++back) {
        const year_month_day date = (newest - months(back)) / day(dayOfMonth);
        if (!date.ok())
            continue;
        const sys_seconds at = sys_days(date) + timeOfDay;
        if (at <= latest)
            return at;
    }
    return std::nullopt;
}

std::optional<sys_seconds> latestLocalOnDay(unsigned monthOfYear, unsigned dayOfMonth, seconds timeOfDay,
                                            sys_seconds now)
{
    const sys_seconds latest = now + days(1);
    const year newest = year_month_day(floor<days>(latest)).year();
    for (int back = 0; back <= kYearsBack; ++back) {
        const year_month_day date = (newest - years(back)) / month(monthOfYear) / day(dayOfMonth);
        if (!date.ok())
            continue;
        const auto at = utcFromLocalTime(local_days(date) + timeOfDay);
        if (at && *at <= latest)
            return at;
    }
    return std::nullopt;
}

std::optional<sys_seconds> utcFromLocalTime(local_seconds local)
{
    const local_days day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss<seconds> clock(local - day);
    std::tm civil{};
    civil.tm_year = int(date.year()) - 1900;
    civil.tm_mon = int(unsigned(date.month())) - 1;
    civil.tm_mday = int(unsigned(date.day()));
    civil.tm_hour = int(clock.hours().count());
    civil.tm_min = int(clock.minutes().count());
    civil.tm_sec = int(clock.seconds().count());
    civil.tm_isdst = -1; // the zone's rules say whether summer time applies
    const std::time_t utc = std::mktime(&civil);
    if (utc == std::time_t(-1))
        return std::nullopt;
    return sys_seconds(seconds(utc));
}

} // namespace core::weather
