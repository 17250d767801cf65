#pragma once

#include "core/weather/BodyKind.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace core::weather {

// Where an answer came from, as the user's station list says.
struct StationContext
{
    std::string_view listName; // the user's name for the station; wins over the source's
    std::string_view address; // the address fetched
};

struct Conversion
{
    BodyKind kind = BodyKind::Unrecognised;
    // The record to deliver: a `|` record byte for byte as it came, else one
    // made from what the source says.
    std::optional<std::string> record;
    // Without a record: one Czech sentence saying what came back instead.
    std::string refusal;
    // The refusal is of weather that is not current: measured more than three
    // hours before `now`, or more than ten minutes after it.
    bool notCurrent = false;
};

// Recognises the answer and turns it into a record. An answer that is not
// weather (an HTML page, binary data, a place search, a station list), that
// holds no measured value, or whose observation is not current at `now` gets
// no record, only the refusal. An observation without a time is current.
Conversion convertBody(std::string_view body, std::string_view contentType, const StationContext &station,
                       std::chrono::sys_seconds now);

} // namespace core::weather
