#include "core/weather/Wording.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <utility>
#include <vector>

namespace core::weather::wording {

namespace {

// The eight points, counter-clockwise from east as the angles run.
constexpr std::array<std::string_view, 8> kPoints = {
    "východ", "severovýchod", "sever", "severozápad", "západ", "jihozápad", "jih", "jihovýchod",
};

// The sixteen points after "od", clockwise from north as bearings run.
constexpr std::array<std::string_view, 16> kPointsFrom = {
    "severu",      "severoseverovýchodu", "severovýchodu", "východoseverovýchodu", "východu",    "východojihovýchodu",
    "jihovýchodu", "jihojihovýchodu",     "jihu",          "jihojihozápadu",       "jihozápadu", "západojihozápadu",
    "západu",      "západoseverozápadu",  "severozápadu",  "severoseverozápadu",
};

int pointIndex(int angle)
{
    const int normal = ((angle % 360) + 360) % 360;
    return ((normal + 22) / 45) % 8;
}

std::string_view strength(int metresPerSecond)
{
    if (metresPerSecond <= 3)
        return "slabý";
    if (metresPerSecond <= 7)
        return "mírný";
    if (metresPerSecond <= 11)
        return "čerstvý";
    if (metresPerSecond <= 17)
        return "silný";
    return "velmi silný";
}

} // namespace

std::string_view cloudinessWord(int oktas)
{
    static constexpr std::array<std::string_view, 9> byOktas = {
        "jasno",   "skoro jasno", "skoro jasno",    "polojasno", "polojasno",
        "oblačno", "oblačno",     "skoro zataženo", "zataženo",
    };
    return byOktas[std::size_t(std::clamp(oktas, 0, 8))];
}

std::string_view weekdayName(std::chrono::weekday day)
{
    static constexpr std::array<std::string_view, 7> names = {
        "neděle", "pondělí", "úterý", "středa", "čtvrtek", "pátek", "sobota",
    };
    return names[day.c_encoding() % 7];
}

std::string_view skyAfterWillBe(std::string_view cloudiness)
{
    return cloudiness == kFog ? "mlhavo" : cloudiness;
}

std::optional<std::string_view> skyForWeatherCode(int code)
{
    // Showers and storms come from clouds with sun between them, steady rain
    // and snow from a grey sky: the sky word says which.
    static constexpr std::array<std::pair<int, std::string_view>, 28> phrases = {{
        {0, "jasno"},
        {1, "skoro jasno"},
        {2, "polojasno"},
        {3, "zataženo"},
        {45, "mlhavo"},
        {48, "mlhavo s námrazou"},
        {51, "zataženo se slabým mrholením"},
        {53, "zataženo s mrholením"},
        {55, "zataženo se silným mrholením"},
        {56, "zataženo se slabým mrznoucím mrholením"},
        {57, "zataženo s mrznoucím mrholením"},
        {61, "zataženo se slabým deštěm"},
        {63, "zataženo s deštěm"},
        {65, "zataženo se silným deštěm"},
        {66, "zataženo se slabým mrznoucím deštěm"},
        {67, "zataženo s mrznoucím deštěm"},
        {71, "zataženo se slabým sněžením"},
        {73, "zataženo se sněžením"},
        {75, "zataženo se silným sněžením"},
        {77, "zataženo se sněhovými zrny"},
        {80, "oblačno se slabými přeháňkami"},
        {81, "oblačno s přeháňkami"},
        {82, "oblačno se silnými přeháňkami"},
        {85, "oblačno se sněhovými přeháňkami"},
        {86, "oblačno se silnými sněhovými přeháňkami"},
        {95, "oblačno s bouřkami"},
        {96, "oblačno s bouřkami a kroupami"},
        {99, "oblačno se silnými bouřkami a kroupami"},
    }};
    for (const auto &[known, phrase] : phrases) {
        if (known == code)
            return phrase;
    }
    return std::nullopt;
}

std::string_view windPoint(int angle)
{
    return kPoints[std::size_t(pointIndex(angle))];
}

std::string windFrom(int angle)
{
    return "od " + std::string(windPoint(angle)) + "u";
}

std::string windPhrase(int metresPerSecond, std::optional<int> angle)
{
    if (metresPerSecond <= 0)
        return "bezvětří";
    std::string phrase = std::string(strength(metresPerSecond)) + " vítr";
    if (angle)
        phrase += " " + windFrom(*angle);
    return phrase;
}

std::string_view windPointFrom(double bearing)
{
    const double turn = std::fmod(bearing + 11.25, 360.0);
    const double within = turn < 0 ? turn + 360 : turn;
    return kPointsFrom[std::size_t(within / 22.5) % kPointsFrom.size()];
}

std::string windText(std::optional<int> bearing, int metresPerSecond, std::optional<int> gustsMetresPerSecond)
{
    if (metresPerSecond <= 0)
        return "bezvětří";
    std::string text = bearing
        ? "vítr od " + std::string(windPointFrom(*bearing)) + ", " + std::to_string(*bearing) + "°"
        : std::string("proměnlivý vítr");
    text += ", " + std::to_string(metresPerSecond) + " m/s";
    if (gustsMetresPerSecond && *gustsMetresPerSecond > metresPerSecond)
        text += ", nárazy " + std::to_string(*gustsMetresPerSecond) + " m/s";
    return text;
}

int bearingFromRecordAngle(int angle)
{
    return ((90 - angle) % 360 + 360) % 360;
}

std::string temperatureText(int celsius)
{
    // −, the minus sign, not the hyphen of the record's number field.
    return (celsius < 0 ? "\u2212" + std::to_string(-celsius) : std::to_string(celsius)) + " °C";
}

std::string tomorrowSentence(const Tomorrow &tomorrow)
{
    std::vector<std::string> parts;
    if (tomorrow.morningCelsius)
        parts.push_back("ráno kolem " + temperatureText(*tomorrow.morningCelsius));
    if (tomorrow.afternoonCelsius)
        parts.push_back("odpoledne kolem " + temperatureText(*tomorrow.afternoonCelsius));
    if (tomorrow.windMetresPerSecond)
        parts.push_back(windPhrase(*tomorrow.windMetresPerSecond, tomorrow.windAngle));
    if (!tomorrow.sky && parts.empty())
        return {};

    // "Zítra bude polojasno, ráno …"; without the sky: "Zítra ráno …".
    std::string sentence = tomorrow.sky ? "Zítra bude " + *tomorrow.sky : "Zítra";
    for (std::size_t i = 0; i < parts.size(); ++i)
        sentence += (i == 0 && !tomorrow.sky ? " " : ", ") + parts[i];
    return sentence + ".";
}

} // namespace core::weather::wording
