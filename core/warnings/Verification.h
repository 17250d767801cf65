#pragma once

#include "core/warnings/CapTime.h"

#include <optional>
#include <string_view>

namespace core::warnings {

// What the window and the tooltip say, never "no warning", while the
// warnings cannot be vouched for.
inline constexpr std::string_view kUnverifiedText = "Výstrahy nelze ověřit";

// Whether the last warnings read well (at `lastRead`, nothing when none has)
// still stand for the place at `now`: read within limits::kWarningsVerifiedMinutes.
// A reading that seems to lie ahead (the clock was set back) stands for nothing.
bool warningsVerified(std::optional<Moment> lastRead, Moment now);

} // namespace core::warnings
