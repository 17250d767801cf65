#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The composite's colour scale: fifteen colours, one for each 4 dBZ of
// reflectivity from 4 dBZ up, and the classes of rain the legend names.
// Any other colour (the background, the title, a transparent pixel) is no echo.
namespace core::radar {

struct ScaleColour
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    int dbz = 0; // the lowest reflectivity the colour stands for
};

std::span<const ScaleColour> radarScale();

// The echo a pixel shows, in dBZ; nothing for no echo. Only an opaque pixel
// counts: a see-through one is no part of the picture's data.
std::optional<int> dbzOfPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);

enum class RainClass { Light, Moderate, Heavy, Torrential, Hail };

// Rain rates by the Marshall-Palmer relation the service's scale uses
// (Z = 200 R^1.6): light below about 1 mm/h (4-20 dBZ), moderate to about
// 6 mm/h (24-32), heavy to about 35 mm/h (36-44), torrential beyond (48-52);
// 56 dBZ and more is rather hail than rain.
RainClass rainClassOf(int dbz);

// "slabé srážky", "mírné srážky", "silné srážky", "přívalový déšť", "kroupy".
std::string_view legendWord(RainClass rain);

inline constexpr std::array kRainClasses = {RainClass::Light, RainClass::Moderate, RainClass::Heavy, RainClass::Torrential,
                                     RainClass::Hail};

} // namespace core::radar
