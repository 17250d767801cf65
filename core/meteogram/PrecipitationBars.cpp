#include "core/meteogram/PrecipitationBars.h"

#include <algorithm>

namespace core::meteogram {

namespace {

constexpr int kIntervals = 5;
constexpr double kFinestStepMillimetres = 1;

} // namespace

PrecipitationBars precipitationBars(const TimeAxis &axis, std::span<const weather::ForecastHour> hours)
{
    PrecipitationBars chart;
    for (const auto &hour : axis.within(hours)) {
        const auto begins = hour.at - std::chrono::hours(1);
        // The first hour's amount fell before the chart begins.
        if (begins < axis.start() || (!hour.precipitationMillimetres && !hour.precipitationProbabilityPercent))
            continue;
        PrecipitationBar bar{axis.x(begins), axis.x(hour.at), 0, hour.precipitationMillimetres, std::nullopt};
        if (hour.precipitationProbabilityPercent)
            bar.probability = *hour.precipitationProbabilityPercent / 100;
        chart.bars.push_back(bar);
    }
    double most = 0;
    for (const PrecipitationBar &bar : chart.bars)
        most = std::max(most, bar.millimetres.value_or(0));
    chart.scale = roundScale(0, std::max(most, kSmallestFullScaleMillimetres), kIntervals, kFinestStepMillimetres);
    for (PrecipitationBar &bar : chart.bars) {
        bar.height = chart.scale.position(bar.millimetres.value_or(0));
        if (most > 0 && bar.millimetres == most && !chart.wettest)
            chart.wettest = ExtremeLabel{(bar.left + bar.right) / 2, bar.height, most};
    }
    return chart;
}

} // namespace core::meteogram
