#include "core/weather/AirportNames.h"

#include <algorithm>
#include <array>

namespace core::weather {

namespace {

struct Airport
{
    std::string_view icao;
    std::string_view name;
    AirportPosition position;
};

// Reference points from the degrees, minutes and seconds of the publication
// (LKPR 50°06′03″N 14°15′36″E and so on), to four decimals.
constexpr std::array<Airport, 5> kAirports = {{
    {"LKPR", "Praha-Ruzyně", {50.1008, 14.2600}},
    {"LKTB", "Brno-Tuřany", {49.1514, 16.6939}},
    {"LKMT", "Ostrava-Mošnov", {49.6961, 18.1108}},
    {"LKKV", "Karlovy Vary", {50.2031, 12.9150}},
    {"LKPD", "Pardubice", {50.0135, 15.7386}},
}};

const Airport *find(std::string_view icao)
{
    const auto found =
        std::find_if(kAirports.begin(), kAirports.end(), [icao](const Airport &a) { return a.icao == icao; });
    return found == kAirports.end() ? nullptr : &*found;
}

} // namespace

std::optional<std::string_view> czechAirportName(std::string_view icao)
{
    if (const Airport *airport = find(icao))
        return airport->name;
    return std::nullopt;
}

std::optional<AirportPosition> czechAirportPosition(std::string_view icao)
{
    if (const Airport *airport = find(icao))
        return airport->position;
    return std::nullopt;
}

} // namespace core::weather
