#pragma once

#include "core/meteogram/RoundScale.h"
#include "core/meteogram/TimeAxis.h"

#include <optional>
#include <vector>

namespace core::meteogram {

struct CurvePoint
{
    double x = 0;
    double y = 0; // up from the band's bottom
    double celsius = 0;
};

// A value worth a label of its own, so that the chart reads without colour.
struct ExtremeLabel
{
    double x = 0;
    double y = 0;
    double value = 0;
};

struct TemperatureCurve
{
    RoundScale scale;
    // Unbroken stretches of the line: an hour without a temperature breaks it.
    std::vector<std::vector<CurvePoint>> runs;
    // Where 0 °C lies on the band: the line is drawn in the cold colour below
    // it. 0 when the whole scale is above freezing, 1 when below.
    double freezingY = 0;
    std::optional<ExtremeLabel> highest; // the first hour with the highest temperature
    std::optional<ExtremeLabel> lowest; // the first with the lowest, when it differs
};

// Nothing when no hour in the window has a temperature.
std::optional<TemperatureCurve> temperatureCurve(const TimeAxis &axis, std::span<const weather::ForecastHour> hours);

} // namespace core::meteogram
