#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The Czech words for the weather, in UTF-8: the cloudiness of a record,
// tomorrow's sentence, and the wind and temperature as a person reads them.
// Wind directions named "angle" are the record's field 2: counter-clockwise
// from east, where the wind comes from (0 east, 90 north); a "bearing" is the
// meteorologists' own: clockwise from north (0 north, 90 east).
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

// One of sixteen points after "od": "severu", "severoseverovýchodu", …,
// "severoseverozápadu". Each covers 22.5°, from 11.25° before its centre up
// to (not including) 11.25° after it: 11.25° is already "severoseverovýchodu".
std::string_view windPointFrom(double bearing);

// The wind for a person: "vítr od západojihozápadu, 250°, 7 m/s, nárazy
// 14 m/s"; without a bearing "proměnlivý vítr, 1 m/s"; at speed 0
// "bezvětří". Gusts are told only when stronger than the wind.
std::string windText(std::optional<int> bearing, int metresPerSecond, std::optional<int> gustsMetresPerSecond);

// The bearing a record's angle stands for, for records without field 14: the
// inverse of recordAngle (90 → 0, 0 → 90, 180 → 270).
int bearingFromRecordAngle(int angle);

// "−1 °C", "0 °C", "5 °C": a space before the unit and the minus sign U+2212.
std::string temperatureText(int celsius);

// The parts of tomorrow's sentence; an absent part is left out.
struct Tomorrow
{
    std::optional<std::string> sky; // as after "Zítra bude"
    std::optional<int> morningCelsius;
    std::optional<int> afternoonCelsius;
    std::optional<int> windMetresPerSecond;
    std::optional<int> windAngle;
};

// "Zítra bude skoro jasno, ráno kolem −1 °C, odpoledne kolem 5 °C, slabý vítr
// od západu."; empty when nothing is known.
std::string tomorrowSentence(const Tomorrow &tomorrow);

} // namespace core::weather::wording
