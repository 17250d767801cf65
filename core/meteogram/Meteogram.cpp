#include "core/meteogram/Meteogram.h"

namespace core::meteogram {

Meteogram layOutMeteogram(std::span<const weather::ForecastHour> hours, std::chrono::sys_seconds now)
{
    const TimeAxis axis(now);
    return {axis.start(),
            axis.end(),
            axis.x(now),
            hourMarks(axis, hours),
            dayMarks(axis, hours),
            temperatureCurve(axis, hours),
            precipitationBars(axis, hours),
            cloudBands(axis, hours),
            windArrows(axis, hours)};
}

} // namespace core::meteogram
