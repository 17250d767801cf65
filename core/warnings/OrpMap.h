#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core::warnings {

// A municipality with extended powers (ORP): the area the national service's
// warnings are issued for.
struct Orp
{
    std::string code; // CISORP, as the warnings name it: "6203"
    std::string name; // "Brno"
};

struct OrpMapReading;

// The ORPs' boundaries, simplified, from the table that ships (its form:
// warnings/README.md), and which ORP a place lies in.
class OrpMap
{
public:
    static OrpMapReading read(std::string_view table);
    // Refused when it is missing or larger than limits::kOrpTableBytes.
    static OrpMapReading readFile(const std::string &path);

    struct Point
    {
        double latitude = 0;
        double longitude = 0;
    };

    // The ORP whose boundary holds the place; nothing outside the country.
    const Orp *orpAt(double latitude, double longitude) const;
    std::size_t size() const { return m_areas.size(); }

private:
    struct Area
    {
        Orp orp;
        Point southWest;
        Point northEast;
        // Parts and holes alike: a place is inside when an odd number of them hold it.
        std::vector<std::vector<Point>> rings;
    };

    std::vector<Area> m_areas;
};

struct OrpMapReading
{
    std::optional<OrpMap> map;
    // Why there is none, in Czech for the user.
    std::string problem;
};

} // namespace core::warnings
