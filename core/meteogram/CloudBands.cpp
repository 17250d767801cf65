#include "core/meteogram/CloudBands.h"

#include "core/weather/Plausible.h"
#include "core/weather/Wording.h"

#include <algorithm>

namespace core::meteogram {

std::vector<CloudBand> cloudBands(const TimeAxis &axis, std::span<const weather::ForecastHour> hours)
{
    constexpr auto halfHour = std::chrono::minutes(30);
    std::vector<CloudBand> bands;
    for (const auto &hour : axis.within(hours)) {
        const auto oktas = weather::oktasFromPercent(hour.cloudCoverPercent);
        if (!oktas)
            continue;
        const double left = std::max(0.0, axis.x(hour.at - halfHour));
        const double right = std::min(1.0, axis.x(hour.at + halfHour));
        // Joined only to the hour just before: a gap without a value stays a gap.
        if (!bands.empty() && bands.back().oktas == *oktas && bands.back().right >= left)
            bands.back().right = right;
        else
            bands.push_back({left, right, *oktas, weather::wording::cloudinessWord(*oktas)});
    }
    return bands;
}

} // namespace core::meteogram
