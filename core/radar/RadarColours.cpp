#include "core/radar/RadarColours.h"

#include <algorithm>

namespace core::radar {

namespace {

constexpr std::array<ScaleColour, 15> kScale = {{
    {56, 0, 112, 4},
    {48, 0, 168, 8},
    {0, 0, 252, 12},
    {0, 108, 192, 16},
    {0, 160, 0, 20},
    {0, 188, 0, 24},
    {52, 216, 0, 28},
    {156, 220, 0, 32},
    {224, 220, 0, 36},
    {252, 176, 0, 40},
    {252, 132, 0, 44},
    {252, 88, 0, 48},
    {252, 0, 0, 52},
    {160, 0, 0, 56},
    {252, 252, 252, 60},
}};

} // namespace

std::span<const ScaleColour> radarScale()
{
    return kScale;
}

std::optional<int> dbzOfPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    if (alpha != 255)
        return std::nullopt;
    const auto found = std::find_if(kScale.begin(), kScale.end(), [&](const ScaleColour &colour) {
        return colour.red == red && colour.green == green && colour.blue == blue;
    });
    if (found == kScale.end())
        return std::nullopt;
    return found->dbz;
}

RainClass rainClassOf(int dbz)
{
    if (dbz >= 56)
        return RainClass::Hail;
    if (dbz >= 48)
        return RainClass::Torrential;
    if (dbz >= 36)
        return RainClass::Heavy;
    if (dbz >= 24)
        return RainClass::Moderate;
    return RainClass::Light;
}

std::string_view legendWord(RainClass rain)
{
    switch (rain) {
    case RainClass::Light:
        return "slabé srážky";
    case RainClass::Moderate:
        return "mírné srážky";
    case RainClass::Heavy:
        return "silné srážky";
    case RainClass::Torrential:
        return "přívalový déšť";
    case RainClass::Hail:
        return "kroupy";
    }
    return {};
}

} // namespace core::radar
