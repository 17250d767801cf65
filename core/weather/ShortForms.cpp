#include "core/weather/ShortForms.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace core::weather {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool sameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

std::string filled(std::string text, std::string_view placeholder, std::string_view value)
{
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

std::string dateText(std::chrono::year_month_day day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", int(day.year()), unsigned(day.month()), unsigned(day.day()));
    return text;
}

// The address with name=value in its query: a value the address had for
// that name gives way, or the parameter is added before any fragment.
std::string withParameter(std::string address, std::string_view name, std::string_view value)
{
    const std::string parameter = std::string(name) + '=' + std::string(value);
    const std::size_t fragment = std::min(address.find('#'), address.size());
    const std::size_t query = address.find('?');
    for (std::size_t at = query; at < fragment; at = address.find('&', at + 1)) {
        const std::string_view rest = std::string_view(address).substr(at + 1);
        if (rest.starts_with(name) && rest.substr(name.size()).starts_with('=')) {
            const std::size_t end = std::min(address.find('&', at + 1), fragment);
            return address.replace(at + 1, end - at - 1, parameter);
        }
    }
    return address.insert(fragment, (query < fragment ? "&" : "?") + parameter);
}

// The answer starts at today's midnight; 48 hours from late today end on the
// third day after it when a spring change shortens a day between.
constexpr int kHourlyForecastDays = 4;
constexpr std::string_view kHourlyMembers =
    "temperature_2m,precipitation,precipitation_probability,weather_code,cloud_cover,wind_speed_10m,"
    "wind_direction_10m";

// "-49.5", "17": digits with an optional sign and fraction, within ±limit.
// Told from the digits alone: the downloader, which expands short forms, then
// needs no floating-point reader (and with it the maths library).
bool isDegrees(std::string_view text, int limit)
{
    std::string_view digits = text;
    if (digits.starts_with('-'))
        digits.remove_prefix(1);
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : digits.substr(point + 1);
    if (whole.empty() || whole.size() > 3 || fraction.size() > 8
        || (point != std::string_view::npos && fraction.empty()) || !std::all_of(whole.begin(), whole.end(), isDigit)
        || !std::all_of(fraction.begin(), fraction.end(), isDigit))
        return false;
    const int degrees = std::stoi(std::string(whole));
    return degrees < limit
        || (degrees == limit && std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; }));
}

Expansion metar(std::string_view code, const AddressTemplates &templates)
{
    const bool valid = code.size() == 4 && isLetter(code[0])
        && std::all_of(code.begin() + 1, code.end(), [](char c) { return isLetter(c) || isDigit(c); });
    if (!valid)
        return {{}, "Za metar: patří kód letiště ze čtyř znaků, např. metar:LKPR."};
    std::string icao(code);
    std::transform(icao.begin(), icao.end(), icao.begin(), upper);
    return {filled(templates.metar, "{icao}", icao), {}};
}

Expansion place(std::string_view coordinates, const AddressTemplates &templates)
{
    const std::size_t comma = coordinates.find(',');
    const std::string_view latitude = coordinates.substr(0, comma);
    const std::string_view longitude = comma == std::string_view::npos ? "" : coordinates.substr(comma + 1);
    if (!isDegrees(latitude, 90) || !isDegrees(longitude, 180))
        return {{},
                "Za poloha: patří zeměpisná šířka a délka ve stupních s desetinnou tečkou, oddělené čárkou, "
                "např. poloha:49.3387,17.9962."};
    return {filled(filled(templates.forecast, "{latitude}", latitude), "{longitude}", longitude), {}};
}

Expansion nationalStation(std::string_view id, const AddressTemplates &templates, std::chrono::year_month_day utcToday)
{
    const bool valid = !id.empty() && id.size() <= 40 && isDigit(id.front()) && isDigit(id.back())
        && std::all_of(id.begin(), id.end(), [](char c) { return isDigit(c) || c == '-'; });
    if (!valid)
        return {{}, "Za chmu: patří číslo stanice z číslic a pomlček, např. chmu:0-20000-0-11406."};
    return {filled(filled(templates.tenMinutes, "{station}", id), "{date}", dateText(utcToday)), {}};
}

struct TemplateSetting
{
    std::string_view key;
    std::string AddressTemplates::*address;
    std::array<std::string_view, 2> placeholders; // the ones a value must keep
};

const std::array<TemplateSetting, 7> &templateSettings()
{
    static const std::array<TemplateSetting, 7> settings = {{
        {"MetarAddress", &AddressTemplates::metar, {"{icao}", ""}},
        {"ForecastAddress", &AddressTemplates::forecast, {"{latitude}", "{longitude}"}},
        {"StationDataAddress", &AddressTemplates::tenMinutes, {"{station}", "{date}"}},
        {"StationListAddress", &AddressTemplates::stationList, {"{date}", ""}},
        {"PlaceSearchAddress", &AddressTemplates::placeSearch, {"{name}", ""}},
        {"WarningsAddress", &AddressTemplates::warnings, {"", ""}},
        {"RadarAddress", &AddressTemplates::radar, {"{time}", ""}},
    }};
    return settings;
}

} // namespace

std::vector<std::string_view> AddressTemplates::settingNames()
{
    std::vector<std::string_view> names;
    for (const TemplateSetting &setting : templateSettings())
        names.push_back(setting.key);
    return names;
}

bool AddressTemplates::set(std::string_view key, std::string_view value)
{
    const auto &settings = templateSettings();
    const auto setting =
        std::find_if(settings.begin(), settings.end(), [&](const TemplateSetting &s) { return sameWord(s.key, key); });
    if (setting == settings.end())
        return false;
    const bool web = value.starts_with("http://") || value.starts_with("https://");
    const bool complete = std::all_of(setting->placeholders.begin(), setting->placeholders.end(),
                                      [&](std::string_view p) { return value.find(p) != std::string_view::npos; });
    if (!web || !complete)
        return false;
    this->*(setting->address) = std::string(value);
    return true;
}

std::optional<ShortForm> shortFormOf(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = text.substr(0, colon);
    const std::string_view value = text.substr(colon + 1);
    if (sameWord(name, "metar"))
        return ShortForm{ShortFormKind::Metar, value};
    if (sameWord(name, "poloha"))
        return ShortForm{ShortFormKind::Place, value};
    if (sameWord(name, "chmu"))
        return ShortForm{ShortFormKind::NationalStation, value};
    return std::nullopt;
}

std::optional<Expansion> expandShortForm(std::string_view text, const AddressTemplates &templates,
                                         std::chrono::year_month_day utcToday)
{
    const std::optional<ShortForm> form = shortFormOf(text);
    if (!form)
        return std::nullopt;
    switch (form->kind) {
    case ShortFormKind::Metar:
        return metar(form->value, templates);
    case ShortFormKind::Place:
        return place(form->value, templates);
    case ShortFormKind::NationalStation:
        return nationalStation(form->value, templates, utcToday);
    }
    return std::nullopt;
}

std::string placeSearchAddress(std::string_view name, const AddressTemplates &templates)
{
    std::string encoded;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (isLetter(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            encoded += escape;
        }
    }
    return filled(templates.placeSearch, "{name}", encoded);
}

std::string stationListAddress(const AddressTemplates &templates, std::chrono::year_month_day utcToday)
{
    return filled(templates.stationList, "{date}", dateText(utcToday));
}

std::string radarAddress(std::string_view time, const AddressTemplates &templates)
{
    return filled(templates.radar, "{time}", time);
}

std::string forecastAddress(std::string_view latitude, std::string_view longitude, int days,
                            const AddressTemplates &templates)
{
    const std::string address = filled(filled(templates.forecast, "{latitude}", latitude), "{longitude}", longitude);
    return withParameter(address, "forecast_days", std::to_string(days));
}

std::string hourlyForecastAddress(std::string_view latitude, std::string_view longitude,
                                  const AddressTemplates &templates)
{
    std::string address = forecastAddress(latitude, longitude, kHourlyForecastDays, templates);
    address = withParameter(address, "hourly", kHourlyMembers);
    return withParameter(address, "timeformat", "unixtime");
}

} // namespace core::weather
