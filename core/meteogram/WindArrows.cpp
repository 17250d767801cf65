#include "core/meteogram/WindArrows.h"

#include <cmath>

namespace core::meteogram {

double arrowDegreesFromUp(double bearing)
{
    return std::fmod(bearing + 180, 360);
}

std::vector<WindArrow> windArrows(const TimeAxis &axis, std::span<const weather::ForecastHour> hours)
{
    std::vector<WindArrow> arrows;
    for (const auto &hour : axis.within(hours)) {
        if (hour.local.hour % 3 != 0 || hour.local.minute != 0 || !hour.windSpeedMetresPerSecond)
            continue;
        WindArrow arrow{axis.x(hour.at), int(std::lround(*hour.windSpeedMetresPerSecond)), std::nullopt};
        if (arrow.metresPerSecond > 0 && hour.windBearingDegrees)
            arrow.degreesFromUp = arrowDegreesFromUp(*hour.windBearingDegrees);
        arrows.push_back(arrow);
    }
    return arrows;
}

} // namespace core::meteogram
