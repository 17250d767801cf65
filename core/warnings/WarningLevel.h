#pragma once

#include "core/warnings/WarningsDocument.h"

#include <optional>
#include <string_view>

namespace core::warnings {

// The national service's awareness levels that make a warning; level 1
// (green, "Minor") is none.
enum class WarningLevel { Yellow = 2, Orange = 3, Red = 4 };

// From the awareness_level parameter ("3; orange; Severe"), else from the
// severity (Moderate, Severe, Extreme). Nothing for a block that warns of
// nothing.
std::optional<WarningLevel> levelOf(const WarningInfo &info);

// "žlutá", "oranžová", "červená".
std::string_view levelName(WarningLevel level);

} // namespace core::warnings
