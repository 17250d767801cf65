#pragma once

#include <QString>
#include <chrono>
#include <cstdio>

// Moments in UTC written as table rows write them: "2024-03-31 00:59:59",
// or without the seconds.
inline std::chrono::sys_seconds utc(const char *text)
{
    using namespace std::chrono;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) < 5)
        qFatal("not a moment: %s", text);
    return sys_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute) + seconds(second);
}

inline std::chrono::sys_seconds utc(const QString &text)
{
    return utc(qPrintable(text));
}

inline QString utcText(std::chrono::sys_seconds moment)
{
    using namespace std::chrono;
    const sys_days day = floor<days>(moment);
    const year_month_day date(day);
    const hh_mm_ss<seconds> clock(moment - day);
    return QString::asprintf("%04d-%02u-%02u %02d:%02d", int(date.year()), unsigned(date.month()),
                             unsigned(date.day()), int(clock.hours().count()), int(clock.minutes().count()));
}
