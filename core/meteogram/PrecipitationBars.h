#pragma once

#include "core/meteogram/RoundScale.h"
#include "core/meteogram/TemperatureCurve.h"
#include "core/meteogram/TimeAxis.h"

#include <optional>
#include <vector>

namespace core::meteogram {

// The hour a forecast value of precipitation sums up: the one before its time.
struct PrecipitationBar
{
    double left = 0;
    double right = 0;
    double height = 0; // of the band, 0 to 1
    std::optional<double> millimetres;
    std::optional<double> probability; // 0 to 1, when given
};

struct PrecipitationBars
{
    // At least kSmallestFullScale high, so that drizzle stays small.
    RoundScale scale;
    std::vector<PrecipitationBar> bars; // hours with an amount or a probability
    std::optional<ExtremeLabel> wettest; // the first hour with the most, when any falls
};

constexpr double kSmallestFullScaleMillimetres = 5;

PrecipitationBars precipitationBars(const TimeAxis &axis, std::span<const weather::ForecastHour> hours);

} // namespace core::meteogram
