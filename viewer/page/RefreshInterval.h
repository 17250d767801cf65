#pragma once

#include <QString>

// The page's refresh interval in milliseconds, from the number in an interval
// edit: minutes for a forecast page, seconds for a webcam. Negative numbers and
// numbers whose milliseconds leave the 32-bit range give 0: no refresh. A text
// that is no whole number raises platform::Error.
int refreshIntervalMs(const QString &number, bool webcam);
