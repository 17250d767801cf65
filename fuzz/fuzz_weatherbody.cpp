// The weather sources: any bytes, under any of a few content types, go
// through the kind recognition and the conversion, and through every reader
// directly. Records made here have ten one-line fields within the readings'
// bounds; a `|` record passes unchanged; without a record a refusal says why.
// The same bytes also go through the short forms.
#include "FuzzCheck.h"

#include "core/record/Record.h"
#include "core/weather/ClientrawTxt.h"
#include "core/weather/Conversion.h"
#include "core/weather/ForecastJson.h"
#include "core/weather/GeocodingJson.h"
#include "core/weather/Metar.h"
#include "core/weather/NationalServiceJson.h"
#include "core/weather/RealtimeTxt.h"
#include "core/weather/ShortForms.h"
#include "core/weather/Utf8Text.h"
#include "core/weather/Wording.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

using namespace core::weather;

namespace {

bool isUtf8(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t length = utf8SequenceLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

// A whole number in [lowest, highest], written without "+", leading zeros or "-0".
bool isWholeNumber(const std::string &text, int lowest, int highest)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= lowest && value <= highest
        && std::to_string(value) == text;
}

void checkObservation(const Observation &read)
{
    if (read.temperatureCelsius)
        FUZZ_CHECK(*read.temperatureCelsius >= -100 && *read.temperatureCelsius <= 70);
    if (read.windSpeedMetresPerSecond)
        FUZZ_CHECK(*read.windSpeedMetresPerSecond >= 0 && *read.windSpeedMetresPerSecond <= 150);
    if (read.windBearingDegrees)
        FUZZ_CHECK(*read.windBearingDegrees >= 0 && *read.windBearingDegrees <= 360);
    if (read.cloudOktas)
        FUZZ_CHECK(*read.cloudOktas >= 0 && *read.cloudOktas <= 8);
}

void checkMadeRecord(const std::string &record)
{
    FUZZ_CHECK(std::count(record.begin(), record.end(), '|') == 9);
    FUZZ_CHECK(record.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(isUtf8(record));
    const auto field = [&](int n) { return core::extractField(record, '|', n); };
    FUZZ_CHECK(field(2).empty() || isWholeNumber(field(2), 0, 359));
    FUZZ_CHECK(field(3).empty() || isWholeNumber(field(3), 0, 150));
    FUZZ_CHECK(field(6).empty() || isWholeNumber(field(6), -100, 70));
    const std::string cloudiness = field(5);
    bool known = cloudiness.empty();
    for (int oktas = 0; oktas <= 8; ++oktas)
        known = known || cloudiness == wording::cloudinessWord(oktas);
    FUZZ_CHECK(known);
    FUZZ_CHECK(field(4).empty() && field(7).empty());
}

void checkShortForm(std::string_view text)
{
    const auto expansion = expandShortForm(
        text, AddressTemplates{},
        std::chrono::year_month_day{std::chrono::year(2024), std::chrono::January, std::chrono::day(5)});
    if (!expansion)
        return;
    FUZZ_CHECK(expansion->address.empty() != expansion->problem.empty());
    if (!expansion->address.empty()) {
        FUZZ_CHECK(expansion->address.starts_with("https://"));
        FUZZ_CHECK(expansion->address.find_first_of(" \"\t\r\n#") == std::string::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static constexpr std::array<std::string_view, 5> types = {"", "text/plain", "application/json", "text/html",
                                                              "image/png"};
    const std::string_view contentType = types[data[0] % types.size()];
    const std::string_view body(reinterpret_cast<const char *>(data + 1), size - 1);

    const Conversion conversion = convertBody(body, contentType, {"", "http://u:p@station.example/x"});
    if (conversion.kind == BodyKind::WeatherRecord) {
        FUZZ_CHECK(conversion.record && *conversion.record == body);
    } else if (conversion.record) {
        checkMadeRecord(*conversion.record);
        FUZZ_CHECK(conversion.record->find("u:p@") == std::string::npos);
    } else {
        FUZZ_CHECK(!conversion.refusal.empty() && isUtf8(conversion.refusal));
        FUZZ_CHECK(conversion.refusal.find_first_of("\r\n") == std::string::npos);
    }

    checkObservation(readMetar(body));
    checkObservation(readRealtimeTxt(body));
    checkObservation(readClientrawTxt(body));
    checkObservation(readTenMinuteJson(body));
    const ForecastDocument forecast = readForecastJson(body);
    checkObservation(forecast.now);
    FUZZ_CHECK(forecast.days.size() <= 16);
    FUZZ_CHECK(readGeocodingJson(body).size() <= 100);
    for (const NationalStation &station : readStationListJson(body))
        FUZZ_CHECK(!station.id.empty() && !station.name.empty() && isUtf8(station.name));
    checkShortForm(body);
    return 0;
}
