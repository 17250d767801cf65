#include "core/warnings/PlaceWarnings.h"

#include <algorithm>
#include <tuple>

namespace core::warnings {

namespace {

bool isCzech(std::string_view language)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return language.size() >= 2 && lower(language[0]) == 'c' && lower(language[1]) == 's'
        && (language.size() == 2 || language[2] == '-');
}

bool names(const WarningInfo &info, std::string_view orpCode)
{
    return std::find(info.orpCodes.begin(), info.orpCodes.end(), orpCode) != info.orpCodes.end();
}

// "Žádná výstraha …" and "Žádný výhled …" blocks keep every phenomenon in the
// document with the response None.
bool isPlaceholder(const WarningInfo &info)
{
    return std::find(info.responseTypes.begin(), info.responseTypes.end(), "None") != info.responseTypes.end();
}

// "Výhled jevů": a preliminary notice, of the SIVS code OUTLOOK.
bool isOutlook(const WarningInfo &info)
{
    return info.eventCode == "OUTLOOK";
}

std::string phenomenonOf(const WarningInfo &info)
{
    const std::string_view code = info.eventCode;
    if (const std::size_t dot = code.find('.'); dot != 0 && dot != std::string_view::npos)
        return std::string(code.substr(0, dot));
    const std::string_view type = info.awarenessType;
    if (const std::size_t semicolon = type.find(';'); semicolon != 0 && semicolon != std::string_view::npos)
        return std::string(type.substr(0, semicolon));
    return info.event;
}

Warning warningOf(const WarningInfo &info, WarningLevel level, Moment now)
{
    Warning warning;
    warning.event = info.event;
    warning.level = level;
    warning.phenomenon = phenomenonOf(info);
    warning.onset = info.onset;
    warning.expires = info.expires ? info.expires : info.eventEnds;
    warning.upcoming = info.onset && *info.onset > now;
    warning.description = info.description;
    warning.instruction = info.instruction;
    return warning;
}

// Over by now, or over before it begins: a block whose expiry comes before
// its onset never holds.
bool neverHoldsFrom(const Warning &warning, Moment now)
{
    return warning.expires && (*warning.expires <= now || (warning.onset && *warning.expires < *warning.onset));
}

// In force before upcoming, higher before lower, earlier before later.
bool comesFirst(const Warning &a, const Warning &b)
{
    const auto start = [](const Warning &w) { return w.onset.value_or(Moment::min()); };
    return std::tuple(a.upcoming, -int(a.level), start(a), a.event)
        < std::tuple(b.upcoming, -int(b.level), start(b), b.event);
}

// Areas of one phenomenon may come in several blocks; a place named in two
// of them gets the warning once.
void addOnce(std::vector<Warning> &warnings, Warning warning)
{
    if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end())
        warnings.push_back(std::move(warning));
}

} // namespace

PlaceWarnings warningsForOrp(const WarningsDocument &document, std::string_view orpCode, Moment now)
{
    PlaceWarnings place;
    if (document.messageType == "Cancel")
        return place;
    for (const WarningInfo &info : document.infos) {
        if (!isCzech(info.language) || !names(info, orpCode) || isPlaceholder(info))
            continue;
        const auto level = levelOf(info);
        if (!level)
            continue;
        Warning warning = warningOf(info, *level, now);
        if (neverHoldsFrom(warning, now))
            continue;
        addOnce(isOutlook(info) ? place.outlooks : place.warnings, std::move(warning));
    }
    std::sort(place.warnings.begin(), place.warnings.end(), comesFirst);
    std::sort(place.outlooks.begin(), place.outlooks.end(), comesFirst);
    return place;
}

std::optional<WarningLevel> highestLevelInForce(const std::vector<Warning> &warnings)
{
    std::optional<WarningLevel> highest;
    for (const Warning &warning : warnings) {
        if (!warning.upcoming && (!highest || warning.level > *highest))
            highest = warning.level;
    }
    return highest;
}

} // namespace core::warnings
