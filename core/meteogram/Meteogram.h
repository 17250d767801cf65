#pragma once

#include "core/meteogram/CloudBands.h"
#include "core/meteogram/PrecipitationBars.h"
#include "core/meteogram/TemperatureCurve.h"
#include "core/meteogram/TimeAxis.h"
#include "core/meteogram/WindArrows.h"

#include <optional>
#include <vector>

// Everything the 48-hour chart draws, placed on bands of its own: across as
// a fraction of the 48 hours, up as a fraction of the band's height. The
// viewer scales these to its pixels and picks its colours; nothing here
// knows either.
namespace core::meteogram {

struct Meteogram
{
    std::chrono::sys_seconds start; // the hour now, UTC
    std::chrono::sys_seconds end; // 48 hours later
    double nowX = 0; // the "teď" mark
    std::vector<HourMark> hours;
    std::vector<DayMark> days;
    std::optional<TemperatureCurve> temperature;
    PrecipitationBars precipitation;
    std::vector<CloudBand> clouds;
    std::vector<WindArrow> winds;

    // False when the forecast has no hour in the 48 from now: an old answer,
    // or a clock far off. The page then says so instead of a chart.
    bool coversNow() const { return !hours.empty(); }
};

Meteogram layOutMeteogram(std::span<const weather::ForecastHour> hours, std::chrono::sys_seconds now);

} // namespace core::meteogram
