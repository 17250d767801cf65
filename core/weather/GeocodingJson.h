#pragma once

#include <string>
#include <string_view>
#include <vector>

// The open forecast API's place search (JSON): `results`, each with name,
// latitude, longitude and, where known, country_code, country (its name in
// the language asked), admin1 (the region) and admin2 (the district).
// A search that found nothing has no `results` at all.
namespace core::weather {

struct Place
{
    std::string name;
    double latitude = 0;
    double longitude = 0;
    std::string countryCode; // "CZ"
    std::string country; // "Česko"
    std::string region; // "Zlínský kraj"
    std::string district; // "Okres Vsetín"
};

// The places in the order given, at most 100; a result without a name or
// with coordinates off the globe is left out.
std::vector<Place> readGeocodingJson(std::string_view text);

} // namespace core::weather
