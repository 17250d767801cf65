#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Seconds between periodic updates for the text of the interval edit, or
// nothing when it gives no usable interval (0, not a number, or too large for
// the tick counter). A negative number works like its size.
std::optional<qint64> updatePeriodSeconds(const QString &minutes);
