#include "core/weather/AirportNames.h"

#include <array>
#include <utility>

namespace core::weather {

std::optional<std::string_view> czechAirportName(std::string_view icao)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> names = {{
        {"LKPR", "Praha-Ruzyně"},
        {"LKTB", "Brno-Tuřany"},
        {"LKMT", "Ostrava-Mošnov"},
        {"LKKV", "Karlovy Vary"},
        {"LKPD", "Pardubice"},
    }};
    for (const auto &[code, name] : names) {
        if (code == icao)
            return name;
    }
    return std::nullopt;
}

} // namespace core::weather
