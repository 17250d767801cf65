#pragma once

#include "core/weather/Attribution.h"
#include "core/weather/ShortForms.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// When the composite's pictures are taken and where each one lies. A picture
// is taken every 5 minutes (on the UTC clock's fives) and published some
// minutes later; its name carries its UTC time as YYYYMMDD.HHMM.
namespace core::radar {

constexpr std::chrono::minutes kFrameStep{5};
// How long after its time a picture is taken to be there (see README.md).
constexpr std::chrono::minutes kPublishingDelay{5};
// A picture not there yet (404) is looked for this many times 5 minutes earlier.
constexpr int kEarlierFramesToTry = 2;
// The page's animation: the last hour.
constexpr int kAnimationFrames = 12;
// The tooltip's line about rain near the place asks no more often.
constexpr std::chrono::minutes kRainNearInterval{10};

// The newest picture that should be published by `now`.
std::chrono::sys_seconds newestExpectedFrame(std::chrono::sys_seconds now);
// The one to look for when a picture is not there.
std::chrono::sys_seconds frameBefore(std::chrono::sys_seconds frame);
// Whether the newest picture at hand may be shown as the radar now: it is
// no older than the last one that could be looked for after misses.
bool isCurrent(std::chrono::sys_seconds frame, std::chrono::sys_seconds now);

// The animation's pictures, oldest first, ending with `newest`.
std::vector<std::chrono::sys_seconds> animationFrames(std::chrono::sys_seconds newest);
// A kept picture older than the animation that ends with `newest` is dropped.
bool isTooOldToKeep(std::chrono::sys_seconds frame, std::chrono::sys_seconds newest);

// "20240705.1435"; and back, for a whole five minutes only.
std::string frameTimeText(std::chrono::sys_seconds frame);
std::optional<std::chrono::sys_seconds> frameOfTimeText(std::string_view text);

// The picture's address: RadarAddress with {time} filled in.
std::string radarFrameAddress(std::chrono::sys_seconds frame, const weather::AddressTemplates &templates);

// Whom the page credits for the pictures (CC BY 4.0 asks for the name, the
// licence and whether it was changed: the title and scale are cut off), and
// for the border under them.
weather::Attribution radarAttribution();
weather::Attribution borderAttribution();

} // namespace core::radar
