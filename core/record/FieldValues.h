#pragma once

#include <optional>
#include <string_view>

// What the record's number fields stand for.
namespace core {

// A number as the record's fields hold it: a whole number (see IntegerText.h),
// or a decimal number with a point or a comma, between optional leading blanks.
std::optional<double> measuredValue(std::string_view field);

// The whole degrees a temperature field stands for: a whole number, or a
// decimal number rounded half away from zero.
std::optional<int> temperatureValue(std::string_view field);

// Which of the nine thermometer pictures, from coldest (0) to warmest (8),
// shows a temperature.
int thermometerPicture(int celsius);

} // namespace core
