#include "core/warnings/WarningChanges.h"

#include <algorithm>

namespace core::warnings {

namespace {

// Open ends reach as far as the clock does.
bool overlapOrTouch(const Warning &a, const Warning &b)
{
    const Moment aStart = a.onset.value_or(Moment::min());
    const Moment bStart = b.onset.value_or(Moment::min());
    const Moment aEnd = a.expires.value_or(Moment::max());
    const Moment bEnd = b.expires.value_or(Moment::max());
    return aStart <= bEnd && bStart <= aEnd;
}

bool isSameWarning(const Warning &a, const Warning &b)
{
    return a.phenomenon == b.phenomenon && overlapOrTouch(a, b);
}

// The highest level among the earlier warnings that this one continues.
std::optional<WarningLevel> levelBefore(const std::vector<Warning> &before, const Warning &warning)
{
    std::optional<WarningLevel> highest;
    for (const Warning &earlier : before) {
        if (isSameWarning(earlier, warning) && (!highest || earlier.level > *highest))
            highest = earlier.level;
    }
    return highest;
}

bool goesOn(const std::vector<Warning> &after, const Warning &earlier)
{
    return std::any_of(after.begin(), after.end(), [&](const Warning &w) { return isSameWarning(earlier, w); });
}

} // namespace

std::vector<WarningChange> changesBetween(const std::vector<Warning> &before, const std::vector<Warning> &after,
                                          Moment now)
{
    std::vector<WarningChange> changes;
    for (const Warning &warning : after) {
        const auto previous = levelBefore(before, warning);
        if (!previous)
            changes.push_back({WarningChangeKind::Appeared, warning, std::nullopt});
        else if (warning.level > *previous)
            changes.push_back({WarningChangeKind::Rose, warning, previous});
    }
    for (const Warning &earlier : before) {
        if (goesOn(after, earlier))
            continue;
        const bool ranOut = earlier.expires && *earlier.expires <= now;
        changes.push_back({ranOut ? WarningChangeKind::Ended : WarningChangeKind::Cancelled, earlier, std::nullopt});
    }
    return changes;
}

} // namespace core::warnings
