#pragma once

#include "core/weather/BodyKind.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace core::weather {

// How often a source may be asked: the shortest interval between two
// fetches of one station that its terms allow or that can bring anything new.
struct Politeness
{
    std::chrono::seconds shortestInterval{0}; // 0: no limit of its own
    std::optional<int> mostCallsPerDay; // per address of the caller
    std::string_view why; // for the documentation and messages
};

Politeness politenessFor(BodyKind kind);

} // namespace core::weather
