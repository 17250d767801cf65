#pragma once

#include "viewer/reading/Reading.h"

#include <QtGlobal>
#include <optional>

// Whether a reading only repeats the one last kept for its station: the same
// values, come within the update period (an hour when periodic updates are
// off). Two updates that fetch the same record, as at start, keep one row.
// The record carries no time of observation, so the values and the time of
// arrival decide.
bool repeatsLastKept(const Reading &reading, const std::optional<Reading> &lastKept,
                     std::optional<qint64> periodSeconds);
