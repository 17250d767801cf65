#include "core/radar/RadarFrames.h"

#include <cstdio>

namespace core::radar {

using namespace std::chrono;

namespace {

sys_seconds onStep(sys_seconds moment)
{
    return floor<minutes>(moment) - floor<minutes>(moment).time_since_epoch() % kFrameStep;
}

bool digitsAt(std::string_view text, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

unsigned number(std::string_view text, std::size_t from, std::size_t count)
{
    unsigned value = 0;
    for (std::size_t i = from; i < from + count; ++i)
        value = value * 10 + unsigned(text[i] - '0');
    return value;
}

} // namespace

sys_seconds newestExpectedFrame(sys_seconds now)
{
    return onStep(now - kPublishingDelay);
}

sys_seconds frameBefore(sys_seconds frame)
{
    return onStep(frame) - kFrameStep;
}

bool isCurrent(sys_seconds frame, sys_seconds now)
{
    return frame >= newestExpectedFrame(now) - kEarlierFramesToTry * kFrameStep && frame <= now;
}

std::vector<sys_seconds> animationFrames(sys_seconds newest)
{
    std::vector<sys_seconds> frames;
    for (int i = kAnimationFrames - 1; i >= 0; --i)
        frames.push_back(onStep(newest) - i * kFrameStep);
    return frames;
}

bool isTooOldToKeep(sys_seconds frame, sys_seconds newest)
{
    return frame < animationFrames(newest).front();
}

std::string frameTimeText(sys_seconds frame)
{
    const sys_days day = floor<days>(frame);
    const year_month_day date(day);
    const hh_mm_ss<seconds> clock(frame - day);
    char text[24];
    std::snprintf(text, sizeof text, "%04d%02u%02u.%02d%02d", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), int(clock.hours().count()), int(clock.minutes().count()));
    return text;
}

std::optional<sys_seconds> frameOfTimeText(std::string_view text)
{
    if (text.size() != 13 || !digitsAt(text, 0, 8) || text[8] != '.' || !digitsAt(text, 9, 4))
        return std::nullopt;
    const year_month_day date{year(int(number(text, 0, 4))), month(number(text, 4, 2)), day(number(text, 6, 2))};
    const unsigned hour = number(text, 9, 2);
    const unsigned minute = number(text, 11, 2);
    if (!date.ok() || hour > 23 || minute > 59 || minute % 5 != 0)
        return std::nullopt;
    return sys_days(date) + hours(hour) + minutes(minute);
}

std::string radarFrameAddress(sys_seconds frame, const weather::AddressTemplates &templates)
{
    return weather::radarAddress(frameTimeText(onStep(frame)), templates);
}

weather::Attribution radarAttribution()
{
    return {"Radar: ČHMÚ, CC BY 4.0, upraveno", "https://opendata.chmi.cz/"};
}

weather::Attribution borderAttribution()
{
    return {"Hranice: Natural Earth, volné dílo", "https://www.naturalearthdata.com/"};
}

} // namespace core::radar
