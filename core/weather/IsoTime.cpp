#include "core/weather/IsoTime.h"

#include <algorithm>
#include <cstdio>

namespace core::weather {

namespace {

bool digitsAt(std::string_view text, std::size_t at, std::size_t count)
{
    return at + count <= text.size()
        && std::all_of(text.begin() + std::ptrdiff_t(at), text.begin() + std::ptrdiff_t(at + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

int number(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

std::optional<std::chrono::year_month_day> date(std::string_view text)
{
    if (text.size() < 10 || !digitsAt(text, 0, 4) || text[4] != '-' || !digitsAt(text, 5, 2) || text[7] != '-'
        || !digitsAt(text, 8, 2))
        return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year(number(text, 0, 4)),
                                          std::chrono::month(unsigned(number(text, 5, 2))),
                                          std::chrono::day(unsigned(number(text, 8, 2)))};
    if (!day.ok())
        return std::nullopt;
    return day;
}

} // namespace

bool isIsoDate(std::string_view text)
{
    return text.size() == 10 && date(text);
}

std::optional<std::chrono::sys_seconds> utcFromIsoText(std::string_view text, int offsetSeconds)
{
    const auto day = date(text);
    if (!day || text.size() < 16 || text[10] != 'T' || !digitsAt(text, 11, 2) || text[13] != ':'
        || !digitsAt(text, 14, 2))
        return std::nullopt;
    std::string_view rest = text.substr(16);
    int second = 0;
    if (rest.size() >= 3 && rest[0] == ':' && digitsAt(rest, 1, 2)) {
        second = number(rest, 1, 2);
        rest.remove_prefix(3);
    }
    if (rest == "Z")
        rest.remove_prefix(1);
    const int hour = number(text, 11, 2);
    const int minute = number(text, 14, 2);
    // A day has at most 26 hours of offset either way.
    if (!rest.empty() || hour > 23 || minute > 59 || second > 59 || offsetSeconds < -26 * 3600
        || offsetSeconds > 26 * 3600)
        return std::nullopt;

    using namespace std::chrono;
    return sys_days(*day) + hours(hour) + minutes(minute) + seconds(second) - seconds(offsetSeconds);
}

std::string isoUtcText(std::chrono::sys_seconds at)
{
    using namespace std::chrono;
    const sys_days day = floor<days>(at);
    const year_month_day date(day);
    const hh_mm_ss<seconds> clock(at - day);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d+00:00", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), int(clock.hours().count()), int(clock.minutes().count()),
                  int(clock.seconds().count()));
    return text;
}

} // namespace core::weather
