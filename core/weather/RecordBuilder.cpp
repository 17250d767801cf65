#include "core/weather/RecordBuilder.h"

#include "core/record/Record.h"
#include "core/weather/IsoTime.h"
#include "core/weather/Utf8Text.h"

#include <cmath>

namespace core::weather {

namespace {

// Longer than any station's name; a source cannot stretch the record with one.
constexpr std::size_t kLongestName = 120;

// Callers pass values that passed the plausibility bounds, far inside int.
// A value converted from another unit can land a hair below an exact half
// (32.9 °F is 0.49999… °C): snapped to a millionth first, it rounds as the
// source's own figure would.
int rounded(double value)
{
    return int(std::lround(std::round(value * 1e6) / 1e6));
}

} // namespace

int recordAngle(double bearingDegrees)
{
    const int angle = (90 - rounded(bearingDegrees)) % 360;
    return angle < 0 ? angle + 360 : angle;
}

std::string wholeNumber(double value)
{
    return std::to_string(rounded(value));
}

wording::Tomorrow tomorrowWords(const DayForecast &day)
{
    wording::Tomorrow words;
    if (day.weatherCode) {
        if (const auto sky = wording::skyForWeatherCode(*day.weatherCode))
            words.sky = std::string(*sky);
    }
    if (day.lowestCelsius)
        words.morningCelsius = rounded(*day.lowestCelsius);
    if (day.highestCelsius)
        words.afternoonCelsius = rounded(*day.highestCelsius);
    if (day.strongestWindMetresPerSecond)
        words.windMetresPerSecond = rounded(*day.strongestWindMetresPerSecond);
    if (day.windBearingDegrees)
        words.windAngle = recordAngle(*day.windBearingDegrees);
    return words;
}

std::string buildRecord(const Observation &observation, const Attribution &attribution, std::string_view listName)
{
    RecordFields fields;
    const std::string sourceName = observation.stationName.value_or(observation.stationCode.value_or(std::string()));
    fields.station = printableText(listName.empty() ? std::string_view(sourceName) : listName, kLongestName);

    // A bearing means nothing when the air stands still.
    const bool calm = observation.windSpeedMetresPerSecond && *observation.windSpeedMetresPerSecond == 0;
    if (observation.windBearingDegrees && !calm) {
        fields.windDirection = std::to_string(recordAngle(*observation.windBearingDegrees));
        fields.windBearing = wholeNumber(*observation.windBearingDegrees);
    }
    if (observation.windSpeedMetresPerSecond)
        fields.windSpeed = wholeNumber(*observation.windSpeedMetresPerSecond);
    if (observation.cloudOktas)
        fields.cloudiness = wording::cloudinessWord(*observation.cloudOktas);
    if (observation.temperatureCelsius)
        fields.temperature = wholeNumber(*observation.temperatureCelsius);
    fields.linkText = attribution.linkText;
    if (observation.tomorrow)
        fields.forecast = wording::tomorrowSentence(tomorrowWords(*observation.tomorrow));
    fields.linkAddress = attribution.linkAddress;
    if (observation.observedAt)
        fields.observedAt = isoUtcText(*observation.observedAt);
    if (observation.gustsMetresPerSecond)
        fields.gusts = wholeNumber(*observation.gustsMetresPerSecond);
    fields.presentWeather = observation.presentWeather.value_or("");
    return composeRecord(fields);
}

} // namespace core::weather
