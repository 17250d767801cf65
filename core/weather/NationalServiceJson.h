#pragma once

#include "core/weather/Observation.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// The Czech national weather service's open data (JSON). Every document holds
// a table: data.data.header names the columns ("STATION,ELEMENT,DT,VAL,FLAG,
// QUALITY"), data.data.values holds one array per row. The columns are found
// by their names, not by their places.
namespace core::weather {

// The ten-minute file of one automatic station for one UTC day: rows of
// station, element, time (UTC) and value. Read: the latest numeric value of
// T (air temperature, °C), F (wind speed, m/s), Fmax (the strongest gust,
// m/s) and D (wind direction, degrees), the station's id, and the time of the
// latest of them. Rows of another station than the first row's, and rows
// more than ten minutes after `now`, are passed over.
Observation readTenMinuteJson(std::string_view text, std::chrono::sys_seconds now);

// The station list (meta1): WSI, FULL_NAME, GEOGR1 (longitude), GEOGR2
// (latitude).
struct NationalStation
{
    std::string id; // "0-20000-0-11406"
    std::string name;
    double latitude = 0;
    double longitude = 0;
};

std::vector<NationalStation> readStationListJson(std::string_view text);

// Whether a table's header ("STATION,ELEMENT,DT,VAL,FLAG,QUALITY") has the
// columns each reader needs.
bool isTenMinuteHeader(std::string_view header);
bool isStationListHeader(std::string_view header);

} // namespace core::weather
