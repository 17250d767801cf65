#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The Czech words for the weather, in UTF-8: the cloudiness of a record and
// tomorrow's sentence. Wind directions here are the record's angles: counter-
// clockwise from east, where the wind comes from (0 east, 90 north).
namespace core::weather::wording {

// 0 jasno, 1-2 skoro jasno, 3-4 polojasno, 5-6 oblačno, 7 skoro zataženo,
// 8 zataženo (eighths of the sky, clamped to 0..8).
std::string_view cloudinessWord(int oktas);
constexpr std::string_view kFog = "mlha";

// The cloudiness as it reads after "Zítra bude": "mlha" becomes "mlhavo".
std::string_view skyAfterWillBe(std::string_view cloudiness);

// A WMO weather code as it reads after "Zítra bude": "jasno", "zataženo se
// sněžením", "oblačno s bouřkami"; nothing for a code outside the table.
std::optional<std::string_view> skyForWeatherCode(int code);

// One of eight points: "jihozápad"; and the same after "od": "od jihozápadu".
std::string_view windPoint(int angle);
std::string windFrom(int angle);

// "mírný vítr od jihu"; "slabý vítr" without a direction; "bezvětří" when
// still.
std::string windPhrase(int metresPerSecond, std::optional<int> angle);

// "pondělí" … "neděle".
std::string_view weekdayName(std::chrono::weekday day);

// The parts of tomorrow's sentence; an absent part is left out.
struct Tomorrow
{
    std::optional<std::string> sky; // as after "Zítra bude"
    std::optional<int> morningCelsius;
    std::optional<int> afternoonCelsius;
    std::optional<int> windMetresPerSecond;
    std::optional<int> windAngle;
};

// "Zítra bude skoro jasno, ráno kolem -1 °C, odpoledne kolem 5 °C, slabý vítr
// od západu."; empty when nothing is known.
std::string tomorrowSentence(const Tomorrow &tomorrow);

} // namespace core::weather::wording
