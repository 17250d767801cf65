#include "core/weather/SourceSignature.h"

#include "core/weather/MetarFraming.h"
#include "core/weather/RealtimeTxt.h"
#include "core/weather/TextScan.h"

#include <vector>

namespace core::weather {

bool isMetarReport(std::string_view text)
{
    return !metarReportGroups(firstLine(text)).empty();
}

bool isMetarFile(std::string_view text)
{
    return metarFileTime(firstLine(text)) && isMetarReport(afterFirstLine(text));
}

bool isClientrawTxt(std::string_view text)
{
    const std::vector<std::string_view> values = splitAtBlanks(firstLine(text), 1);
    return !values.empty() && values[0] == "12345";
}

bool isRealtimeTxt(std::string_view text)
{
    const std::vector<std::string_view> values = splitAtBlanks(firstLine(text), 15);
    return values.size() == 15 && realtimeWindUnit(values[13]) && (values[14] == "C" || values[14] == "F")
        && trimBlanks(afterFirstLine(text)).empty();
}

bool hasSourceSignature(std::string_view text)
{
    return isMetarFile(text) || isMetarReport(text) || isClientrawTxt(text) || isRealtimeTxt(text);
}

} // namespace core::weather
