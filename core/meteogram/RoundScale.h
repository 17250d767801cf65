#pragma once

#include <vector>

namespace core::meteogram {

// A value axis with round ends and round ticks between them.
struct RoundScale
{
    double lowest = 0;
    double highest = 1;
    double step = 1;
    std::vector<double> ticks; // lowest to highest, `step` apart

    // Up from the bottom: 0 at `lowest`, 1 at `highest`.
    double position(double value) const { return (value - lowest) / (highest - lowest); }
};

// The smallest scale with ends on a step of 1, 2 or 5 times a power of ten
// that holds both values, with about `intervals` steps and none finer than
// `finestStep`. A range of no width gets one step.
RoundScale roundScale(double lowest, double highest, int intervals, double finestStep);

} // namespace core::meteogram
