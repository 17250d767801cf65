#pragma once

#include "core/warnings/WarningLevel.h"
#include "core/warnings/WarningsDocument.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core::warnings {

// One warning for a place, as its Czech block gives it.
struct Warning
{
    std::string event; // "Silné bouřky"
    WarningLevel level = WarningLevel::Yellow;
    // What it warns of, the same when the warning is reissued or changes its
    // level: the SIVS group ("IX" of "IX.1"), else the awareness type ("3"),
    // else the event.
    std::string phenomenon;
    std::optional<Moment> onset;
    // Nothing: it lasts until a later document no longer has it.
    std::optional<Moment> expires;
    // It starts later than the moment it was looked at ("od 13:00").
    bool upcoming = false;
    std::string description;
    std::string instruction;

    bool operator==(const Warning &) const = default;
};

struct PlaceWarnings
{
    // In force first, the highest level first; then the upcoming ones by their start.
    std::vector<Warning> warnings;
    // Preliminary notices of what may come ("Výhled jevů"): shown, never
    // counted as a warning.
    std::vector<Warning> outlooks;
};

// The warnings for the ORP with this CISORP code at a moment: the Czech
// blocks that name it in one of their areas, warn at level 2 or more and have
// not expired (nor expire before they begin), without the placeholders
// ("Žádná výstraha …"). A document
// that cancels (msgType Cancel) leaves nothing in force.
PlaceWarnings warningsForOrp(const WarningsDocument &document, std::string_view orpCode, Moment now);

// The highest level in force at the moment the warnings were looked at.
std::optional<WarningLevel> highestLevelInForce(const std::vector<Warning> &warnings);

} // namespace core::warnings
