#pragma once

#include <optional>

// Values outside these bounds are a fault of the source, not weather: they
// are dropped, which also keeps every later rounding inside int's range.
namespace core::weather {

std::optional<double> plausibleCelsius(std::optional<double> celsius);
std::optional<double> plausibleWindSpeed(std::optional<double> metresPerSecond);
// An hour's precipitation: the wettest hours ever measured brought about 300 mm.
std::optional<double> plausiblePrecipitation(std::optional<double> millimetres);
std::optional<double> plausiblePercent(std::optional<double> percent);
// 0 to 360 degrees; 360 and 0 both mean north.
std::optional<double> plausibleBearing(std::optional<double> degrees);
// Cloud cover in percent to eighths of the sky, rounded half up.
std::optional<int> oktasFromPercent(std::optional<double> percent);

double celsiusFromFahrenheit(double fahrenheit);

// What one unit of a wind speed is in metres per second.
constexpr double kMetresPerSecondPerKnot = 0.514444;
constexpr double kMetresPerSecondPerKilometrePerHour = 1 / 3.6;
constexpr double kMetresPerSecondPerMilePerHour = 0.44704;

} // namespace core::weather
