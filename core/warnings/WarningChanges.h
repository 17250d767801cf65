#pragma once

#include "core/warnings/PlaceWarnings.h"

#include <optional>
#include <vector>

namespace core::warnings {

enum class WarningChangeKind {
    Appeared, // a warning of a phenomenon or a period the place had none for
    Rose, // the same warning at a higher level
    Ended, // it ran out
    Cancelled, // it went before its end
};

struct WarningChange
{
    WarningChangeKind kind;
    // The new warning; for Ended and Cancelled, the one that went.
    Warning warning;
    // For Rose: the highest level it had before.
    std::optional<WarningLevel> previousLevel;
};

// What a user is to be told when a place's warnings went from `before` to
// `after` (each as warningsForOrp gave them, `after` at `now`). A warning is
// the same as an earlier one of its phenomenon whose period it overlaps or
// touches, whatever its identifier, text or onset: the service restates every
// warning in each update, with the onset moved to the time of the update.
// Nothing for a warning that stayed, went down a level or was split into
// parts; warnings that appeared or rose first, in the order of `after`, then
// those that ended, in the order of `before`.
std::vector<WarningChange> changesBetween(const std::vector<Warning> &before, const std::vector<Warning> &after,
                                          Moment now);

} // namespace core::warnings
