#include "platform/Clock.h"

#include <ctime>

namespace platform {

namespace {

std::function<qint64()> &testClock()
{
    static std::function<qint64()> clock;
    return clock;
}

} // namespace

qint64 clockMs()
{
    if (testClock())
        return testClock()();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void setClockForTesting(std::function<qint64()> clock)
{
    testClock() = std::move(clock);
}

} // namespace platform
