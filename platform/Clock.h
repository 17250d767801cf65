#pragma once

#include <QtGlobal>
#include <functional>

namespace platform {

// Milliseconds on a clock that never jumps and runs on while the computer
// sleeps (CLOCK_BOOTTIME): the right one for "how long ago".
qint64 clockMs();

// Tests put their own clock in place; an empty function restores the real one.
void setClockForTesting(std::function<qint64()> clock);

} // namespace platform
