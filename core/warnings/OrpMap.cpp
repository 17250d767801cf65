#include "core/warnings/OrpMap.h"

#include "core/Limits.h"
#include "core/files/RegularFile.h"

#include <algorithm>
#include <charconv>

namespace core::warnings {

namespace {

constexpr std::string_view kCannotRead = "Tabulku hranic obcí s rozšířenou působností nelze přečíst: ";

std::string_view nextWord(std::string_view &rest)
{
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

std::optional<double> number(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "50.17743,14.52686"
std::optional<OrpMap::Point> point(std::string_view pair)
{
    const std::size_t comma = pair.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const auto latitude = number(pair.substr(0, comma));
    const auto longitude = number(pair.substr(comma + 1));
    if (!latitude || !longitude || *latitude < -90 || *latitude > 90 || *longitude < -180 || *longitude > 180)
        return std::nullopt;
    return OrpMap::Point{*latitude, *longitude};
}

bool isCode(std::string_view code)
{
    return code.size() == 4 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Even-odd: a ray from the place eastwards crosses the ring's edges.
bool ringHolds(const std::vector<OrpMap::Point> &ring, OrpMap::Point place)
{
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const OrpMap::Point a = ring[i];
        const OrpMap::Point b = ring[j];
        if ((a.latitude > place.latitude) != (b.latitude > place.latitude)
            && place.longitude
                < a.longitude + (place.latitude - a.latitude) * (b.longitude - a.longitude) / (b.latitude - a.latitude))
            inside = !inside;
    }
    return inside;
}

std::string lineProblem(std::size_t line, std::string_view what)
{
    return std::string(kCannotRead) + "na řádku " + std::to_string(line) + " " + std::string(what);
}

} // namespace

// Lines: "orp <code> <name>" begins an ORP; "ring <latitude>,<longitude> …"
// gives one of its rings; "#" begins a comment.
OrpMapReading OrpMap::read(std::string_view table)
{
    OrpMap map;
    std::size_t lineNumber = 0;
    while (!table.empty()) {
        const std::size_t end = std::min(table.find('\n'), table.size());
        std::string_view rest = table.substr(0, end);
        table.remove_prefix(std::min(end + 1, table.size()));
        ++lineNumber;
        const std::string_view keyword = nextWord(rest);
        if (keyword.empty() || keyword.front() == '#')
            continue;
        if (keyword == "orp") {
            const std::string_view code = nextWord(rest);
            const std::size_t nameStart = rest.find_first_not_of(' ');
            if (!isCode(code) || nameStart == std::string_view::npos)
                return {std::nullopt, lineProblem(lineNumber, "není kód a název ORP.")};
            map.m_areas.push_back(
                {{std::string(code), std::string(rest.substr(nameStart))}, {90, 180}, {-90, -180}, {}});
            continue;
        }
        if (keyword != "ring")
            return {std::nullopt, lineProblem(lineNumber, "je neznámý údaj.")};
        if (map.m_areas.empty())
            return {std::nullopt, lineProblem(lineNumber, "je hranice dřív než ORP, ke které patří.")};
        Area &area = map.m_areas.back();
        std::vector<Point> ring;
        for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest)) {
            const auto corner = point(word);
            if (!corner)
                return {std::nullopt, lineProblem(lineNumber, "je chybná souřadnice.")};
            ring.push_back(*corner);
            area.southWest = {std::min(area.southWest.latitude, corner->latitude),
                              std::min(area.southWest.longitude, corner->longitude)};
            area.northEast = {std::max(area.northEast.latitude, corner->latitude),
                              std::max(area.northEast.longitude, corner->longitude)};
        }
        if (ring.size() < 3)
            return {std::nullopt, lineProblem(lineNumber, "má hranice méně než tři body.")};
        area.rings.push_back(std::move(ring));
    }
    const auto withoutRing =
        std::find_if(map.m_areas.begin(), map.m_areas.end(), [](const Area &area) { return area.rings.empty(); });
    if (withoutRing != map.m_areas.end())
        return {std::nullopt, std::string(kCannotRead) + "ORP " + withoutRing->orp.name + " nemá hranici."};
    if (map.m_areas.empty())
        return {std::nullopt, std::string(kCannotRead) + "je prázdná."};
    return {std::move(map), {}};
}

OrpMapReading OrpMap::readFile(const std::string &path)
{
    FileProblem problem = FileProblem::None;
    const std::string table = readRegularFile(path, limits::kOrpTableBytes, &problem);
    const std::string where = "soubor „" + path + "“ ";
    switch (problem) {
    case FileProblem::None:
        break;
    case FileProblem::TooLarge:
        return {std::nullopt, std::string(kCannotRead) + where + "je větší, než jaký program dodává."};
    case FileProblem::NotRegular:
        return {std::nullopt, std::string(kCannotRead) + where + "není obyčejný soubor."};
    case FileProblem::Unreadable:
        return {std::nullopt, std::string(kCannotRead) + where + "nelze číst."};
    }
    if (table.empty())
        return {std::nullopt, std::string(kCannotRead) + where + "chybí nebo je prázdný."};
    return read(table);
}

const Orp *OrpMap::orpAt(double latitude, double longitude) const
{
    const Point place{latitude, longitude};
    for (const Area &area : m_areas) {
        if (latitude < area.southWest.latitude || latitude > area.northEast.latitude
            || longitude < area.southWest.longitude || longitude > area.northEast.longitude)
            continue;
        const auto holding = std::count_if(area.rings.begin(), area.rings.end(),
                                           [&](const std::vector<Point> &ring) { return ringHolds(ring, place); });
        if (holding % 2 == 1)
            return &area.orp;
    }
    return nullptr;
}

} // namespace core::warnings
