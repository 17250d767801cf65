#include "core/weather/GeocodingJson.h"

#include "core/weather/Json.h"
#include "core/weather/Utf8Text.h"

namespace core::weather {

namespace {

// The API gives at most 100 results.
constexpr std::size_t kMostPlaces = 100;
constexpr std::size_t kLongestName = 120;

} // namespace

std::vector<Place> readGeocodingJson(std::string_view text)
{
    std::vector<Place> places;
    const auto results = json::array(json::member(json::parse(text), "results"));
    if (!results)
        return places;
    for (const json::Element result : *results) {
        if (places.size() == kMostPlaces)
            break;
        const auto field = [&](std::string_view key) { return json::member(result, key); };
        const auto name = json::text(field("name"));
        const auto latitude = json::number(field("latitude"));
        const auto longitude = json::number(field("longitude"));
        if (!name || !latitude || !longitude || *latitude < -90 || *latitude > 90 || *longitude < -180
            || *longitude > 180)
            continue;
        Place place;
        place.name = printableText(*name, kLongestName);
        if (place.name.empty())
            continue;
        place.latitude = *latitude;
        place.longitude = *longitude;
        place.countryCode = printableText(json::text(field("country_code")).value_or(""), kLongestName);
        place.country = printableText(json::text(field("country")).value_or(""), kLongestName);
        place.region = printableText(json::text(field("admin1")).value_or(""), kLongestName);
        place.district = printableText(json::text(field("admin2")).value_or(""), kLongestName);
        places.push_back(place);
    }
    return places;
}

} // namespace core::weather
