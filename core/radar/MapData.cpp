#include "core/radar/MapData.h"

#include <algorithm>
#include <charconv>

namespace core::radar {

namespace {

// The fields of each line that is not blank or a comment; nothing when one
// line has another number of fields.
std::optional<std::vector<std::vector<std::string_view>>> records(std::string_view text, std::size_t fields)
{
    std::vector<std::vector<std::string_view>> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.starts_with('#'))
            continue;
        std::vector<std::string_view> parts;
        for (std::size_t at = 0; at <= line.size();) {
            const std::size_t split = std::min(line.find(';', at), line.size());
            parts.push_back(line.substr(at, split - at));
            at = split + 1;
        }
        if (parts.size() != fields)
            return std::nullopt;
        lines.push_back(std::move(parts));
    }
    return lines;
}

std::optional<double> degrees(std::string_view text, double limit)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value >= -limit && value <= limit))
        return std::nullopt;
    return value;
}

std::optional<GeoPoint> point(std::string_view latitude, std::string_view longitude)
{
    const auto north = degrees(latitude, 90);
    const auto east = degrees(longitude, 180);
    if (!north || !east)
        return std::nullopt;
    return GeoPoint{*north, *east};
}

// Each line made into an item, or nothing when one line makes none.
template <typename Item, typename Make>
std::optional<std::vector<Item>> items(std::string_view text, std::size_t fields, Make make)
{
    const auto lines = records(text, fields);
    if (!lines)
        return std::nullopt;
    std::vector<Item> read;
    for (const auto &line : *lines) {
        std::optional<Item> item = make(line);
        if (!item)
            return std::nullopt;
        read.push_back(std::move(*item));
    }
    return read;
}

} // namespace

std::optional<std::vector<GeoPoint>> readBorder(std::string_view text)
{
    return items<GeoPoint>(text, 2, [](const std::vector<std::string_view> &fields) {
        return point(fields[0], fields[1]);
    });
}

std::optional<std::vector<MapPlace>> readPlaces(std::string_view text)
{
    return items<MapPlace>(text, 3, [](const std::vector<std::string_view> &fields) -> std::optional<MapPlace> {
        const auto read = point(fields[1], fields[2]);
        if (!read || fields[0].empty())
            return std::nullopt;
        return MapPlace{std::string(fields[0]), *read};
    });
}

} // namespace core::radar
