#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Short forms a user can write into the station list in place of an address;
// each is one word without blanks or quotes, so it passes the downloader's
// command line as it is, and none begins like an http address:
//   metar:LKPR                  a METAR station by its ICAO code
//   poloha:49.3387,17.9962      the forecast API for a place: latitude,longitude
//   chmu:0-20000-0-11406        a national-service station by its id (WSI)
// The name before the colon is matched without regard to case.
namespace core::weather {

// The real addresses, with placeholders: {icao}, {latitude}, {longitude},
// {station}, {date} (the UTC day, YYYYMMDD) and {name} (percent-encoded).
// Kept in this one place; each can be replaced by a setting of its own.
struct AddressTemplates
{
    std::string metar = "https://tgftp.nws.noaa.gov/data/observations/metar/stations/{icao}.TXT";
    std::string forecast =
        "https://api.open-meteo.com/v1/forecast?latitude={latitude}&longitude={longitude}"
        "&current=temperature_2m,wind_speed_10m,wind_direction_10m,wind_gusts_10m,cloud_cover,weather_code"
        "&daily=weather_code,temperature_2m_max,temperature_2m_min,wind_speed_10m_max,wind_direction_10m_dominant"
        "&wind_speed_unit=ms&timezone=Europe%2FPrague&forecast_days=2";
    std::string tenMinutes = "https://opendata.chmi.cz/meteorology/climate/now/data/10m-{station}-{date}.json";
    std::string stationList = "https://opendata.chmi.cz/meteorology/climate/now/metadata/meta1-{date}.json";
    std::string placeSearch =
        "https://geocoding-api.open-meteo.com/v1/search?name={name}&count=30&language=cs&format=json";
    // The national service's warnings in force, one document for the country.
    std::string warnings = "https://vystrahy-cr.chmi.cz/data/XOCZ50_OKPR.xml";
    // One picture of the national service's radar composite; {time} is its UTC moment, YYYYMMDD.HHMM.
    std::string radar =
        "https://opendata.chmi.cz/meteorology/weather/radar/composite/maxz/png/pacz2gmaps3.z_max3d.{time}.0.png";

    // Replaces the template of a setting: MetarAddress, ForecastAddress,
    // StationDataAddress, StationListAddress, PlaceSearchAddress,
    // WarningsAddress or RadarAddress. Refused
    // (false) for another key, or for a value that is no http(s) address or
    // lacks a placeholder the template needs.
    bool set(std::string_view key, std::string_view value);

    // The names of those settings, as set() takes them.
    static std::vector<std::string_view> settingNames();
};

enum class ShortFormKind { Metar, Place, NationalStation };

// A short form taken apart: which one, and what follows its colon.
struct ShortForm
{
    ShortFormKind kind;
    std::string_view value;
};

// Nothing when the text is no short form.
std::optional<ShortForm> shortFormOf(std::string_view text);

struct Expansion
{
    std::string address; // the real address, or
    std::string problem; // a Czech sentence on what is wrong with the short form
};

// Nothing when the text is no short form (an ordinary address, for one).
std::optional<Expansion> expandShortForm(std::string_view text, const AddressTemplates &templates,
                                         std::chrono::year_month_day utcToday);

// The place search for a name, and the national service's station list.
std::string placeSearchAddress(std::string_view name, const AddressTemplates &templates);
std::string stationListAddress(const AddressTemplates &templates, std::chrono::year_month_day utcToday);
// One picture of the radar composite; `time` is its UTC moment as YYYYMMDD.HHMM.
std::string radarAddress(std::string_view time, const AddressTemplates &templates);

// The forecast API's address for a place (latitude and longitude as decimal
// texts) with so many days of forecast: the template's own forecast_days
// gives way, or the parameter is added. The record's template asks for two
// days; a page of several days needs more.
std::string forecastAddress(std::string_view latitude, std::string_view longitude, int days,
                            const AddressTemplates &templates);

// The same request for the hourly page, with the hourly members added:
// temperature_2m, precipitation, precipitation_probability, weather_code,
// cloud_cover, wind_speed_10m and wind_direction_10m, for the four days that
// hold the next 48 hours. Its times come as UNIX seconds (UTC): the API writes
// local times with the one offset valid when it answers, which is an hour
// off past a daylight-saving change.
std::string hourlyForecastAddress(std::string_view latitude, std::string_view longitude,
                                  const AddressTemplates &templates);

} // namespace core::weather
