#include "viewer/page/RefreshInterval.h"

#include "platform/IntegerText.h"

#include <limits>

namespace {

constexpr qint64 kMinuteMs = 60000;
constexpr qint64 kSecondMs = 1000;

} // namespace

int refreshIntervalMs(const QString &number, bool webcam)
{
    const qint64 ms = qint64(platform::StrToInt(number)) * (webcam ? kSecondMs : kMinuteMs);
    return ms < 0 || ms > std::numeric_limits<int>::max() ? 0 : int(ms);
}
