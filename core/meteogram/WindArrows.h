#pragma once

#include "core/meteogram/TimeAxis.h"

#include <optional>
#include <vector>

namespace core::meteogram {

// The wind at every third hour of the place's clock (0, 3, 6 … 21).
struct WindArrow
{
    double x = 0;
    int metresPerSecond = 0; // rounded as the record rounds it
    // Which way the arrow points: where the wind blows to, in degrees
    // clockwise from straight up (north). None when calm or the way is not known.
    std::optional<double> degreesFromUp;
};

std::vector<WindArrow> windArrows(const TimeAxis &axis, std::span<const weather::ForecastHour> hours);

// A wind from `bearing` (clockwise from north) blows the opposite way.
double arrowDegreesFromUp(double bearing);

} // namespace core::meteogram
