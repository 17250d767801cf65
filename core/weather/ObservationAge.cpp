#include "core/weather/ObservationAge.h"

namespace core::weather {

std::string durationText(std::chrono::seconds duration)
{
    using namespace std::chrono;
    const auto total = duration_cast<minutes>(duration);
    if (total >= days(2))
        return std::to_string(duration_cast<days>(total).count()) + " dny";
    const auto wholeHours = duration_cast<hours>(total);
    const auto rest = total - wholeHours;
    if (wholeHours.count() == 0)
        return std::to_string(rest.count()) + " min";
    return std::to_string(wholeHours.count()) + " h"
        + (rest.count() ? " " + std::to_string(rest.count()) + " min" : "");
}

std::optional<std::string> notCurrentBecause(std::chrono::sys_seconds observedAt, std::chrono::sys_seconds now)
{
    if (observedAt < now - kOldestCurrent)
        return " s údaji změřenými před " + durationText(now - observedAt)
            + "; za současné počasí se nevydávají údaje starší než 3 hodiny.";
    if (observedAt > now + kFurthestAhead)
        return " s časem měření o " + durationText(observedAt - now)
            + " v budoucnosti; zkontrolujte datum a čas tohoto počítače i zdroje.";
    return std::nullopt;
}

} // namespace core::weather
