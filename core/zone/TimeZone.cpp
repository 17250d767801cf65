#include "core/zone/TimeZone.h"

#include "core/files/RegularFile.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace core::zone {

namespace {

using namespace std::chrono;

// Zone files are a few kilobytes; the largest in the database is under 10 KB.
constexpr std::int64_t kLargestZoneFile = 256 * 1024;
// No place keeps a clock further than this from UTC.
constexpr int kLargestOffset = 26 * 3600;
constexpr std::size_t kHeaderSize = 44;

// The file's fields, big-endian, read from the front; every read says
// whether the bytes were there.
class Bytes
{
public:
    explicit Bytes(std::string_view bytes) : m_bytes(bytes) {}

    bool skip(std::size_t count)
    {
        if (count > m_bytes.size())
            return false;
        m_bytes.remove_prefix(count);
        return true;
    }
    std::optional<std::int64_t> integer(std::size_t size)
    {
        if (size > m_bytes.size())
            return std::nullopt;
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value = value << 8 | static_cast<unsigned char>(m_bytes[i]);
        m_bytes.remove_prefix(size);
        // Two's complement of the field's own width.
        if (size < 8 && (value >> (size * 8 - 1)) != 0)
            value -= std::uint64_t(1) << (size * 8);
        return static_cast<std::int64_t>(value);
    }
    std::string_view rest() const { return m_bytes; }

private:
    std::string_view m_bytes;
};

struct Counts
{
    std::int64_t utIndicators, standardIndicators, leapSeconds, changes, types, designations;
};

std::optional<Counts> header(Bytes &bytes, char &version)
{
    const std::string_view start = bytes.rest();
    if (start.size() < kHeaderSize || !start.starts_with("TZif"))
        return std::nullopt;
    version = start[4];
    bytes.skip(20);
    std::int64_t fields[6];
    for (std::int64_t &field : fields) {
        const auto value = bytes.integer(4);
        if (!value || *value < 0 || *value > 100000)
            return std::nullopt;
        field = *value;
    }
    return Counts{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

std::size_t dataSize(const Counts &counts, std::size_t timeSize)
{
    return std::size_t(counts.changes) * (timeSize + 1) + std::size_t(counts.types) * 6
        + std::size_t(counts.designations) + std::size_t(counts.leapSeconds) * (timeSize + 4)
        + std::size_t(counts.standardIndicators) + std::size_t(counts.utIndicators);
}

bool isZoneName(std::string_view name)
{
    const bool allowed = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '_'
            || c == '-' || c == '+';
    });
    return allowed && !name.empty() && !name.starts_with('/') && name.find("..") == std::string_view::npos;
}

} // namespace

std::optional<TimeZone> TimeZone::named(std::string_view name)
{
    if (!isZoneName(name))
        return std::nullopt;
    const char *folder = std::getenv("TZDIR");
    const std::string path =
        std::string(folder && *folder ? folder : "/usr/share/zoneinfo") + '/' + std::string(name);
    FileProblem problem = FileProblem::None;
    const std::string bytes = readRegularFile(path, kLargestZoneFile, &problem);
    if (problem != FileProblem::None)
        return std::nullopt;
    return fromZoneFile(bytes);
}

std::optional<TimeZone> TimeZone::fromZoneFile(std::string_view file)
{
    Bytes bytes(file);
    char version = 0;
    auto counts = header(bytes, version);
    std::size_t timeSize = 4;
    // From version 2 on, the same data follow with 64-bit times, and then the rule.
    if (counts && version != '\0') {
        if (!bytes.skip(dataSize(*counts, 4)))
            return std::nullopt;
        counts = header(bytes, version);
        timeSize = 8;
    }
    if (!counts || counts->types == 0 || bytes.rest().size() < dataSize(*counts, timeSize))
        return std::nullopt;

    std::vector<std::int64_t> times;
    for (std::int64_t i = 0; i < counts->changes; ++i)
        times.push_back(*bytes.integer(timeSize));
    std::vector<std::int64_t> typeOfChange;
    for (std::int64_t i = 0; i < counts->changes; ++i)
        typeOfChange.push_back(*bytes.integer(1) & 0xff);
    std::vector<int> offsets;
    for (std::int64_t i = 0; i < counts->types; ++i) {
        const std::int64_t offset = *bytes.integer(4);
        bytes.skip(2); // whether it is daylight time, and its abbreviation
        if (offset < -kLargestOffset || offset > kLargestOffset)
            return std::nullopt;
        offsets.push_back(int(offset));
    }
    bytes.skip(dataSize(*counts, timeSize) - std::size_t(counts->changes) * (timeSize + 1)
               - std::size_t(counts->types) * 6);

    TimeZone zone;
    zone.m_offsetBefore = offsets.front();
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (typeOfChange[i] >= counts->types || (i > 0 && times[i] <= times[i - 1]))
            return std::nullopt;
        zone.m_changes.push_back({times[i], offsets[std::size_t(typeOfChange[i])]});
    }
    if (timeSize == 8) {
        const std::string_view footer = bytes.rest();
        const std::size_t end = footer.find('\n', 1);
        if (footer.starts_with('\n') && end != std::string_view::npos)
            zone.m_ruleAfter = PosixZoneRule::parse(footer.substr(1, end - 1));
    }
    return zone;
}

TimeZone TimeZone::fixed(int offsetSeconds)
{
    TimeZone zone;
    zone.m_offsetBefore = offsetSeconds;
    return zone;
}

int TimeZone::offsetAt(sys_seconds moment) const
{
    const std::int64_t at = moment.time_since_epoch().count();
    const auto after = std::upper_bound(m_changes.begin(), m_changes.end(), at,
                                        [](std::int64_t t, const Change &change) { return t < change.at; });
    if (after == m_changes.end() && m_ruleAfter)
        return m_ruleAfter->offsetAt(moment);
    return after == m_changes.begin() ? m_offsetBefore : std::prev(after)->offset;
}

LocalTime TimeZone::local(sys_seconds moment) const
{
    const int offset = offsetAt(moment);
    const sys_seconds wall = moment + seconds(offset);
    const sys_days day = floor<days>(wall);
    const hh_mm_ss<seconds> clock(wall - day);
    return {year_month_day(day), weekday(day), int(clock.hours().count()), int(clock.minutes().count()), offset};
}

} // namespace core::zone
