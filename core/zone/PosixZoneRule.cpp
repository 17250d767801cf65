#include "core/zone/PosixZoneRule.h"

#include <cctype>

namespace core::zone {

namespace {

using namespace std::chrono;

// Reads the text from the front, as the rule's grammar goes.
class Reader
{
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_text.empty(); }
    bool take(char c)
    {
        if (m_text.empty() || m_text.front() != c)
            return false;
        m_text.remove_prefix(1);
        return true;
    }

    // "CET", or "<+03>" for a name that is not letters alone.
    bool name()
    {
        if (take('<')) {
            const std::size_t end = m_text.find('>');
            if (end == std::string_view::npos)
                return false;
            m_text.remove_prefix(end + 1);
            return true;
        }
        std::size_t letters = 0;
        while (letters < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[letters])))
            ++letters;
        m_text.remove_prefix(letters);
        return letters >= 3;
    }

    std::optional<int> number(int largest)
    {
        int value = 0;
        std::size_t digits = 0;
        while (digits < m_text.size() && digits < 3 && std::isdigit(static_cast<unsigned char>(m_text[digits])))
            value = value * 10 + (m_text[digits++] - '0');
        m_text.remove_prefix(digits);
        if (digits == 0 || value > largest)
            return std::nullopt;
        return value;
    }

    // [+|-]hh[:mm[:ss]] in seconds.
    std::optional<int> duration(int largestHours)
    {
        int sign = 1;
        if (take('-'))
            sign = -1;
        else
            take('+');
        const auto hoursPart = number(largestHours);
        if (!hoursPart)
            return std::nullopt;
        int seconds = *hoursPart * 3600;
        for (const int unit : {60, 1}) {
            if (!take(':'))
                break;
            const auto part = number(59);
            if (!part)
                return std::nullopt;
            seconds += *part * unit;
        }
        return sign * seconds;
    }

    std::optional<PosixZoneRule::ChangeDay> changeDay()
    {
        PosixZoneRule::ChangeDay day;
        if (!take('M'))
            return std::nullopt;
        const int month = number(12).value_or(0);
        const int week = take('.') ? number(5).value_or(0) : 0;
        const int weekday = take('.') ? number(6).value_or(-1) : -1;
        if (month == 0 || week == 0 || weekday < 0)
            return std::nullopt;
        day.month = unsigned(month);
        day.week = unsigned(week);
        day.weekday = unsigned(weekday);
        if (take('/')) {
            const auto time = duration(167);
            if (!time)
                return std::nullopt;
            day.secondsIntoDay = *time;
        }
        return day;
    }

private:
    std::string_view m_text;
};

// The moment the change happens in the year, counted in the local time it is given in.
sys_seconds localMomentOf(const PosixZoneRule::ChangeDay &change, int inYear)
{
    const year_month yearMonth = year(inYear) / month(change.month);
    const weekday wanted{change.weekday};
    const sys_days day = change.week == 5 ? sys_days(yearMonth / wanted[last]) : sys_days(yearMonth / wanted[change.week]);
    return day + seconds(change.secondsIntoDay);
}

} // namespace

std::optional<PosixZoneRule> PosixZoneRule::parse(std::string_view text)
{
    Reader reader(text);
    PosixZoneRule rule;
    // POSIX counts the offset westwards: "CET-1" is one hour ahead of UTC.
    const auto standard = reader.name() ? reader.duration(24) : std::nullopt;
    if (!standard)
        return std::nullopt;
    rule.m_standardOffset = -*standard;
    if (reader.atEnd())
        return rule;
    if (!reader.name())
        return std::nullopt;
    rule.m_daylightOffset = rule.m_standardOffset + 3600;
    if (!reader.atEnd() && !reader.take(',')) {
        const auto daylight = reader.duration(24);
        if (!daylight || !reader.take(','))
            return std::nullopt;
        rule.m_daylightOffset = -*daylight;
    }
    const auto starts = reader.changeDay();
    const auto ends = reader.take(',') ? reader.changeDay() : std::nullopt;
    if (!starts || !ends || !reader.atEnd())
        return std::nullopt;
    rule.m_daylightStarts = *starts;
    rule.m_daylightEnds = *ends;
    return rule;
}

int PosixZoneRule::offsetAt(sys_seconds moment) const
{
    if (!m_daylightOffset)
        return m_standardOffset;
    const int year = int(year_month_day(floor<days>(moment + seconds(m_standardOffset))).year());
    // Daylight time starts at a time given in standard time, and ends at one given in daylight time.
    const sys_seconds starts = localMomentOf(m_daylightStarts, year) - seconds(m_standardOffset);
    const sys_seconds ends = localMomentOf(m_daylightEnds, year) - seconds(*m_daylightOffset);
    const bool daylight = starts < ends ? (moment >= starts && moment < ends) : !(moment >= ends && moment < starts);
    return daylight ? *m_daylightOffset : m_standardOffset;
}

} // namespace core::zone
