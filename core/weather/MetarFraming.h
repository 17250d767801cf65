#pragma once

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

// The frame of a METAR, without any of its values: a station file's time line
// ("2024/01/15 12:30", UTC) and a report's groups from the station's code on
// ("LKPR 151230Z 24012KT …", after an optional METAR or SPECI and COR).
namespace core::weather {

std::optional<std::chrono::sys_seconds> metarFileTime(std::string_view line);

// "151230Z": day 15, 12:30 UTC.
struct MetarDayAndTime
{
    unsigned day = 0;
    std::chrono::seconds timeOfDay{0};
};
std::optional<MetarDayAndTime> metarDayAndTime(std::string_view group);

// The report's groups from the station's code on, or nothing when the line
// does not begin like a report.
std::vector<std::string_view> metarReportGroups(std::string_view line);

} // namespace core::weather
