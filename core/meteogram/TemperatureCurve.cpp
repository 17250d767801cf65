#include "core/meteogram/TemperatureCurve.h"

#include <algorithm>

namespace core::meteogram {

namespace {

// A flat day keeps a scale this wide, so that a change of half a degree does
// not climb the whole band.
constexpr double kNarrowestSpanCelsius = 4;
constexpr int kIntervals = 4;
constexpr double kFinestStepCelsius = 1;

} // namespace

std::optional<TemperatureCurve> temperatureCurve(const TimeAxis &axis, std::span<const weather::ForecastHour> hours)
{
    const auto shown = axis.within(hours);
    std::vector<double> values;
    for (const auto &hour : shown) {
        if (hour.temperatureCelsius)
            values.push_back(*hour.temperatureCelsius);
    }
    if (values.empty())
        return std::nullopt;
    const auto [coldest, warmest] = std::minmax_element(values.begin(), values.end());
    const double widening = std::max(0.0, kNarrowestSpanCelsius - (*warmest - *coldest)) / 2;

    TemperatureCurve curve;
    curve.scale = roundScale(*coldest - widening, *warmest + widening, kIntervals, kFinestStepCelsius);
    curve.freezingY = std::clamp(curve.scale.position(0), 0.0, 1.0);
    std::vector<CurvePoint> run;
    for (const auto &hour : shown) {
        if (!hour.temperatureCelsius) {
            if (!run.empty())
                curve.runs.push_back(std::move(run));
            run.clear();
            continue;
        }
        const CurvePoint point{axis.x(hour.at), curve.scale.position(*hour.temperatureCelsius),
                               *hour.temperatureCelsius};
        run.push_back(point);
        if (point.celsius == *warmest && !curve.highest)
            curve.highest = ExtremeLabel{point.x, point.y, point.celsius};
        if (point.celsius == *coldest && !curve.lowest && *coldest != *warmest)
            curve.lowest = ExtremeLabel{point.x, point.y, point.celsius};
    }
    if (!run.empty())
        curve.runs.push_back(std::move(run));
    return curve;
}

} // namespace core::meteogram
