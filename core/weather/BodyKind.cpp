#include "core/weather/BodyKind.h"

#include "core/weather/Json.h"
#include "core/weather/NationalServiceJson.h"
#include "core/weather/RecordShape.h"
#include "core/weather/SourceSignature.h"
#include "core/weather/TextScan.h"
#include "core/weather/Utf8Text.h"

#include <algorithm>
#include <optional>

namespace core::weather {

namespace {

// Enough of the start to find a title.
constexpr std::size_t kSniffedBytes = 64 * 1024;
constexpr std::size_t kQuotedBytes = 80;

Recognition unrecognised(std::string whatCameBack)
{
    return {BodyKind::Unrecognised, {}, std::move(whatCameBack)};
}

std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return lower;
}

std::string inQuotes(std::string_view text)
{
    const std::string clean = printableText(text, kQuotedBytes);
    const bool cut = printableText(text, kQuotedBytes + 4).size() > clean.size();
    return "„" + clean + (cut ? "…" : "") + "“";
}

// An XML document whose root is a CAP 1.2 alert; told from its start, lower case.
bool isWarningsDocument(std::string_view start)
{
    const std::size_t root = start.find("<alert");
    return root != std::string_view::npos && start.find("urn:oasis:names:tc:emergency:cap:1.2", root) != std::string_view::npos;
}

Recognition markup(std::string_view text)
{
    const std::string start = lowerAscii(text.substr(0, kSniffedBytes));
    if (isWarningsDocument(start))
        return {BodyKind::WarningsXml, text, {}};
    if (start.starts_with("<?xml") && start.find("<html") == std::string::npos)
        return unrecognised("Místo údajů o počasí přišel dokument XML.");
    std::string title;
    if (const std::size_t open = start.find("<title"); open != std::string::npos) {
        const std::size_t from = start.find('>', open);
        const std::size_t to = start.find("</title", open);
        if (from != std::string::npos && to != std::string::npos && from < to)
            title = printableText(text.substr(from + 1, to - from - 1), kQuotedBytes);
    }
    return unrecognised("Místo údajů o počasí přišla stránka HTML" + (title.empty() ? "" : " " + inQuotes(title))
                        + " (třeba chybová stránka serveru nebo přihlášení do sítě).");
}

// The JSON documents read here, by the members that set them apart.
std::optional<Recognition> jsonDocument(std::string_view text)
{
    const auto root = json::parse(text);
    if (!root)
        return std::nullopt;
    const auto has = [&](std::string_view key) { return json::member(root, key).has_value(); };
    bool failed = false;
    if (json::member(root, "error") && json::member(root, "error")->get(failed) == simdjson::SUCCESS && failed) {
        const auto reason = json::text(json::member(root, "reason")).value_or("");
        return unrecognised("Služba počasí ohlásila chybu: " + inQuotes(reason) + ".");
    }
    if (json::isObject(json::member(root, "current")) || json::isObject(json::member(root, "daily")))
        return Recognition{BodyKind::ForecastJson, text, {}};
    if (json::array(json::member(root, "results")) || (has("generationtime_ms") && !has("latitude")))
        return Recognition{BodyKind::GeocodingJson, text, {}};
    const auto header = json::text(json::member(json::member(json::member(root, "data"), "data"), "header"));
    if (header && isTenMinuteHeader(*header))
        return Recognition{BodyKind::TenMinuteJson, text, {}};
    if (header && isStationListHeader(*header))
        return Recognition{BodyKind::StationListJson, text, {}};
    return unrecognised("Místo údajů o počasí přišla data JSON neznámého tvaru.");
}

} // namespace

Recognition recogniseBody(std::string_view body, std::string_view contentType)
{
    if (isBinaryAnswer(body, contentType)) {
        const std::string type = printableText(contentType.substr(0, contentType.find(';')), kQuotedBytes);
        return unrecognised("Místo údajů o počasí přišla binární data" + (type.empty() ? "" : " (" + type + ")")
                            + ", třeba obrázek nebo archiv.");
    }
    const std::string_view text = trimBlanks(withoutByteOrderMark(body));
    if (text.empty())
        return unrecognised("Místo údajů o počasí přišla prázdná odpověď.");
    if (text.front() == '<')
        return markup(text);
    const bool jsonLike = text.front() == '{' || text.front() == '[';
    if (jsonLike) {
        if (auto document = jsonDocument(text))
            return *document;
    }
    if (isMetarFile(text))
        return {BodyKind::MetarFile, text, {}};
    if (isMetarReport(text))
        return {BodyKind::MetarReport, text, {}};
    if (isClientrawTxt(text))
        return {BodyKind::ClientrawTxt, text, {}};
    if (isRealtimeTxt(text))
        return {BodyKind::RealtimeTxt, text, {}};
    if (isWeatherRecord(body))
        return {BodyKind::WeatherRecord, text, {}};
    if (jsonLike)
        return unrecognised("Místo údajů o počasí přišla poškozená nebo neúplná data JSON.");
    return unrecognised("Místo údajů o počasí přišel text neznámého tvaru: " + inQuotes(firstLine(text)) + ".");
}

} // namespace core::weather
