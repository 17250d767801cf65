#pragma once

#include "core/meteogram/TimeAxis.h"

#include <string_view>
#include <vector>

namespace core::meteogram {

// A stretch of the same cloudiness. Each hour's cover holds from half an hour
// before its time to half an hour after, cut at the chart's ends; hours of the
// same eighths of sky join into one band.
struct CloudBand
{
    double left = 0;
    double right = 0;
    int oktas = 0; // 0 clear .. 8 overcast
    std::string_view word; // "polojasno", as the record says it
};

std::vector<CloudBand> cloudBands(const TimeAxis &axis, std::span<const weather::ForecastHour> hours);

} // namespace core::meteogram
