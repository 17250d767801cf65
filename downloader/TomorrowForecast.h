#pragma once

#include "core/http/HttpClient.h"
#include "core/weather/ShortForms.h"

#include <string>
#include <string_view>

// Airports and the national service's stations measure but do not forecast:
// the record made from their answer gets tomorrow's sentence from the
// forecast API at their place (an airport's reference point; a station's
// place from the service's station list), through the answer cache. A record
// that has a sentence, a station of no known place, or a forecast that does
// not come leaves the record as it is: the reading is what was asked for.
std::string withTomorrowForecast(std::string record, std::string_view stationParameter,
                                 const core::weather::AddressTemplates &templates, const core::HttpOptions &options);
