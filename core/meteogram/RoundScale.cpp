#include "core/meteogram/RoundScale.h"

#include <algorithm>
#include <cmath>

namespace core::meteogram {

namespace {

double roundStep(double rough)
{
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough * (1 - 1e-9))
            return factor * power;
    }
    return 10 * power;
}

} // namespace

RoundScale roundScale(double lowest, double highest, int intervals, double finestStep)
{
    RoundScale scale;
    scale.step = std::max(finestStep, roundStep(std::max((highest - lowest) / intervals, finestStep)));
    scale.lowest = std::floor(lowest / scale.step) * scale.step;
    scale.highest = std::ceil(highest / scale.step) * scale.step;
    if (scale.highest <= scale.lowest)
        scale.highest = scale.lowest + scale.step;
    const long steps = std::lround((scale.highest - scale.lowest) / scale.step);
    for (long i = 0; i <= steps; ++i) {
        // A multiple of the step, not a running sum, keeps each tick round; never "-0".
        const double tick = scale.lowest + double(i) * scale.step;
        scale.ticks.push_back(std::abs(tick) < scale.step * 1e-9 ? 0.0 : tick);
    }
    return scale;
}

} // namespace core::meteogram
