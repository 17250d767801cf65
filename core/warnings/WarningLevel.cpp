#include "core/warnings/WarningLevel.h"

namespace core::warnings {

namespace {

std::optional<WarningLevel> fromNumber(char digit)
{
    switch (digit) {
    case '2':
        return WarningLevel::Yellow;
    case '3':
        return WarningLevel::Orange;
    case '4':
        return WarningLevel::Red;
    default:
        return std::nullopt;
    }
}

std::optional<WarningLevel> fromSeverity(std::string_view severity)
{
    if (severity == "Moderate")
        return WarningLevel::Yellow;
    if (severity == "Severe")
        return WarningLevel::Orange;
    if (severity == "Extreme")
        return WarningLevel::Red;
    return std::nullopt;
}

} // namespace

std::optional<WarningLevel> levelOf(const WarningInfo &info)
{
    // "2; yellow; Moderate": the number before the first semicolon, 1 to 4.
    const std::string_view awareness = info.awarenessLevel;
    const std::string_view number = awareness.substr(0, awareness.find(';'));
    if (number.size() == 1 && number[0] >= '1' && number[0] <= '4')
        return fromNumber(number[0]);
    return fromSeverity(info.severity);
}

std::string_view levelName(WarningLevel level)
{
    switch (level) {
    case WarningLevel::Yellow:
        return "žlutá";
    case WarningLevel::Orange:
        return "oranžová";
    case WarningLevel::Red:
        return "červená";
    }
    return {};
}

} // namespace core::warnings
