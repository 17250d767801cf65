#include "core/weather/MetarFraming.h"

#include "core/weather/ObservationTime.h"
#include "core/weather/TextScan.h"

#include <algorithm>

namespace core::weather {

namespace {

// A report has a few dozen groups; anything past this is not part of one.
constexpr std::size_t kMostGroups = 128;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isIcaoCode(std::string_view group)
{
    return group.size() == 4 && isUpper(group[0])
        && std::all_of(group.begin() + 1, group.end(), [](char c) { return isUpper(c) || isDigit(c); });
}

} // namespace

std::optional<std::chrono::sys_seconds> metarFileTime(std::string_view line)
{
    using namespace std::chrono;
    line = trimBlanks(line);
    if (line.size() != 16 || line[4] != '/' || line[7] != '/' || line[10] != ' ' || line[13] != ':')
        return std::nullopt;
    const auto yearNumber = digitsValue(line.substr(0, 4), 4);
    const auto monthNumber = digitsValue(line.substr(5, 2), 2);
    const auto dayNumber = digitsValue(line.substr(8, 2), 2);
    const auto hour = digitsValue(line.substr(11, 2), 2);
    const auto minute = digitsValue(line.substr(14, 2), 2);
    if (!yearNumber || !monthNumber || !dayNumber || !hour || !minute)
        return std::nullopt;
    const year_month_day date = year(int(*yearNumber)) / month(*monthNumber) / day(*dayNumber);
    const auto time = clockTime(*hour, *minute, 0);
    if (!date.ok() || !time)
        return std::nullopt;
    return sys_days(date) + *time;
}

std::optional<MetarDayAndTime> metarDayAndTime(std::string_view group)
{
    if (group.size() != 7 || group[6] != 'Z')
        return std::nullopt;
    const auto day = digitsValue(group.substr(0, 2), 2);
    const auto hour = digitsValue(group.substr(2, 2), 2);
    const auto minute = digitsValue(group.substr(4, 2), 2);
    const auto time = hour && minute ? clockTime(*hour, *minute, 0) : std::nullopt;
    if (!day || *day < 1 || *day > 31 || !time)
        return std::nullopt;
    return MetarDayAndTime{*day, *time};
}

std::vector<std::string_view> metarReportGroups(std::string_view line)
{
    std::vector<std::string_view> groups = splitAtBlanks(line, kMostGroups);
    std::size_t start = 0;
    if (start < groups.size() && (groups[start] == "METAR" || groups[start] == "SPECI"))
        ++start;
    if (start < groups.size() && groups[start] == "COR")
        ++start;
    if (start + 1 >= groups.size() || !isIcaoCode(groups[start]) || !metarDayAndTime(groups[start + 1]))
        return {};
    groups.erase(groups.begin(), groups.begin() + std::ptrdiff_t(start));
    return groups;
}

} // namespace core::weather
