#pragma once

#include "core/weather/BodyKind.h"
#include "core/weather/RecordBuilder.h"

#include <string_view>

namespace core::weather {

// Whom a record made from this kind of answer credits. The open sources get
// their name, licence and address as their licences ask; a station's own file
// gets the station's server, taken from `address` (without any user name or
// password in it). Nothing for a record that passes through or for an
// unrecognised answer.
Attribution attributionFor(BodyKind kind, std::string_view address);

} // namespace core::weather
