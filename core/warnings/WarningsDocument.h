#pragma once

#include "core/warnings/CapTime.h"

#include <optional>
#include <string>
#include <vector>

// What the national service's warnings document holds, as read: a CAP 1.2
// <alert> with one <info> block per phenomenon, period and language. Texts
// are valid UTF-8 with blanks collapsed; a time that is missing or
// unreadable is nothing.
namespace core::warnings {

struct WarningInfo
{
    std::string language; // "cs", "en-GB"
    std::string event; // "Silné bouřky", "Žádná výstraha před větrem"
    std::vector<std::string> responseTypes; // "Shelter", "Monitor" …; "None" in placeholders
    std::string severity; // "Minor", "Moderate", "Severe", "Extreme", "Unknown"
    std::string eventCode; // the SIVS code: "IX.1", "OUTLOOK"
    std::optional<Moment> onset;
    std::optional<Moment> expires;
    std::optional<Moment> eventEnds; // the parameter eventEndingTime
    std::string awarenessLevel; // "2; yellow; Moderate"
    std::string awarenessType; // "3; Thunderstorm"
    std::string description;
    std::string instruction;
    std::vector<std::string> areaNames; // "Jihomoravský kraj (Blansko, Boskovice, Tišnov)"
    std::vector<std::string> orpCodes; // the CISORP geocodes of all its areas: "6201"
};

struct WarningsDocument
{
    std::string identifier;
    std::string sender;
    std::optional<Moment> sent;
    std::string status; // "Actual"
    std::string messageType; // "Alert", "Update", "Cancel"
    std::string references; // "sender,identifier,sent" of the messages it replaces, blank-separated
    std::vector<WarningInfo> infos;
};

} // namespace core::warnings
