#pragma once

#include <chrono>
#include <optional>
#include <string>

// Whether an observation may stand for the weather now. An answer kept for a
// while, a station that stopped sending, or a clock that is wrong must not
// show old weather as today's.
namespace core::weather {

constexpr std::chrono::hours kOldestCurrent{3};
constexpr std::chrono::minutes kFurthestAhead{10};

// Nothing when the observation is current; else the Czech words for how old
// it is or how far ahead it lies, to follow "Přišla zpráva METAR": " s údaji
// změřenými před 4 h 12 min; …".
std::optional<std::string> notCurrentBecause(std::chrono::sys_seconds observedAt, std::chrono::sys_seconds now);

// "55 min", "4 h 12 min", "3 dny"; whole minutes, rounded down.
std::string durationText(std::chrono::seconds duration);

} // namespace core::weather
