#pragma once

#include "platform/Clock.h"

// Stands in for the program's clock while it lives; time moves only when the
// test says so.
class FakeClock
{
public:
    FakeClock() { platform::setClockForTesting([this] { return m_nowMs; }); }
    ~FakeClock() { platform::setClockForTesting({}); }
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;

    void advanceSeconds(qint64 seconds) { m_nowMs += seconds * 1000; }

private:
    qint64 m_nowMs = 1000000;
};
