// The weather sources: any bytes, under any of a few content types, go
// through the kind recognition and the conversion, and through every reader
// directly. Records made here have ten to fourteen one-line fields within the
// readings' bounds and a time that is current; a `|` record passes unchanged,
// and the record's shape, which zdk decides by alone, agrees with the
// recogniser; a body with a zero byte or a plain-text source's signature is
// never a record; a recognised kind gets a record or a refusal that names it.
// The same bytes also go through the short forms.
#include "FuzzCheck.h"

#include "core/record/Record.h"
#include "core/weather/ClientrawTxt.h"
#include "core/weather/Conversion.h"
#include "core/weather/ForecastJson.h"
#include "core/weather/GeocodingJson.h"
#include "core/weather/IsoTime.h"
#include "core/weather/Metar.h"
#include "core/weather/NationalServiceJson.h"
#include "core/weather/ObservationAge.h"
#include "core/weather/RealtimeTxt.h"
#include "core/weather/RecordShape.h"
#include "core/weather/ShortForms.h"
#include "core/weather/SourceSignature.h"
#include "core/weather/TextScan.h"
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

// Less than the start that is searched for control characters.
constexpr std::size_t kSniffedBytes = 60 * 1024;

// The seeds were measured around this moment.
const std::chrono::sys_seconds kNow =
    std::chrono::sys_days(std::chrono::year(2024) / std::chrono::January / 15) + std::chrono::hours(13);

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
    if (read.gustsMetresPerSecond)
        FUZZ_CHECK(*read.gustsMetresPerSecond >= 0 && *read.gustsMetresPerSecond <= 150);
    if (read.presentWeather)
        FUZZ_CHECK(!read.presentWeather->empty() && isUtf8(*read.presentWeather));
}

// "2024-01-15T12:30:00+00:00" no further from kNow than a current observation may be.
bool isCurrentTime(const std::string &text)
{
    if (!text.ends_with("+00:00"))
        return false;
    const auto at = utcFromIsoText(std::string_view(text).substr(0, text.size() - 6));
    return at && isoUtcText(*at) == text && *at >= kNow - kOldestCurrent && *at <= kNow + kFurthestAhead;
}

// The words that name each kind in its refusal.
std::string_view kindWord(BodyKind kind)
{
    switch (kind) {
    case BodyKind::MetarFile:
    case BodyKind::MetarReport:
        return "METAR";
    case BodyKind::ForecastJson:
        return "předpověď";
    case BodyKind::GeocodingJson:
        return "hledání místa";
    case BodyKind::TenMinuteJson:
        return "desetiminutová data";
    case BodyKind::StationListJson:
        return "seznam stanic";
    case BodyKind::WarningsXml:
        return "výstrahy";
    case BodyKind::RealtimeTxt:
        return "realtime.txt";
    case BodyKind::ClientrawTxt:
        return "clientraw.txt";
    case BodyKind::WeatherRecord:
    case BodyKind::Unrecognised:
        break;
    }
    return "";
}

void checkMadeRecord(const std::string &record)
{
    const auto bars = std::count(record.begin(), record.end(), '|');
    FUZZ_CHECK(bars >= 9 && bars <= 13);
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
    FUZZ_CHECK(field(11).empty() || isCurrentTime(field(11)));
    FUZZ_CHECK(field(12).empty() || isWholeNumber(field(12), 0, 150));
    FUZZ_CHECK(field(14).empty() || isWholeNumber(field(14), 0, 360));
    // Both say where the wind comes from, or neither does.
    FUZZ_CHECK(field(2).empty() == field(14).empty());
    // No optional field ends the record empty.
    FUZZ_CHECK(bars == 9 || !field(int(bars) + 1).empty());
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

    const Conversion conversion = convertBody(body, contentType, {"", "http://u:p@station.example/x"}, kNow);
    if (conversion.kind == BodyKind::WeatherRecord) {
        FUZZ_CHECK(conversion.record && *conversion.record == body);
    } else if (conversion.record) {
        checkMadeRecord(*conversion.record);
        FUZZ_CHECK(conversion.record->find("u:p@") == std::string::npos);
    } else {
        FUZZ_CHECK(!conversion.refusal.empty() && isUtf8(conversion.refusal));
        FUZZ_CHECK(conversion.refusal.find_first_of("\r\n") == std::string::npos);
        if (conversion.kind != BodyKind::Unrecognised)
            FUZZ_CHECK(conversion.refusal.find(kindWord(conversion.kind)) != std::string::npos);
    }
    FUZZ_CHECK(!conversion.notCurrent || !conversion.record);

    // zdk passes records on by their shape alone: it must agree with the
    // recogniser, and never take a source's document for a record.
    const std::string_view text = trimBlanks(withoutByteOrderMark(body));
    const bool looksLikeJson = text.starts_with('{') || text.starts_with('[');
    const bool passes = passesAsRecord(body, contentType);
    FUZZ_CHECK(passes == (conversion.kind == BodyKind::WeatherRecord && !looksLikeJson));
    if (hasSourceSignature(text))
        FUZZ_CHECK(!passes && conversion.kind != BodyKind::WeatherRecord);
    if (body.find('\0') != std::string_view::npos)
        FUZZ_CHECK(conversion.kind == BodyKind::Unrecognised);

    // The recogniser passes over a byte order mark and blank lines, and the
    // readers read what it saw: the same document after them reads the same.
    // (A `|` record is one line as it came: after a blank line it is none.)
    if (conversion.kind != BodyKind::WeatherRecord && !body.starts_with("\xEF\xBB\xBF")
        && body.size() < kSniffedBytes) {
        const std::string padded = "\xEF\xBB\xBF\r\n" + std::string(body);
        const Conversion again = convertBody(padded, contentType, {"", "http://u:p@station.example/x"}, kNow);
        FUZZ_CHECK(again.kind == conversion.kind);
        FUZZ_CHECK(again.record == conversion.record && again.refusal == conversion.refusal);
    }

    checkObservation(readMetar(body, kNow));
    checkObservation(readRealtimeTxt(body));
    checkObservation(readClientrawTxt(body, kNow));
    checkObservation(readTenMinuteJson(body, kNow));
    const ForecastDocument forecast = readForecastJson(body);
    checkObservation(forecast.now);
    FUZZ_CHECK(forecast.days.size() <= 16);
    FUZZ_CHECK(readGeocodingJson(body).size() <= 100);
    for (const NationalStation &station : readStationListJson(body))
        FUZZ_CHECK(!station.id.empty() && !station.name.empty() && isUtf8(station.name));
    checkShortForm(body);
    return 0;
}
