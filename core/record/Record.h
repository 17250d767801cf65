#pragma once

#include <string>
#include <string_view>

namespace core {

// The weather record: one line of '|'-separated fields, numbered from 1.
namespace field {
constexpr int kStation = 1;
constexpr int kWindDirection = 2; // whole degrees, counter-clockwise from east
constexpr int kWindSpeed = 3;     // m/s
constexpr int kCloudiness = 5;    // Czech words
constexpr int kTemperature = 6;   // whole degrees Celsius
constexpr int kLinkText = 8;
constexpr int kForecast = 9; // tomorrow's sentence
constexpr int kLinkAddress = 10;
// Optional fields after the tenth; a record without them keeps its ten.
constexpr int kObservedAt = 11;     // ISO 8601 with offset: "2026-12-18T04:30:00+00:00"
constexpr int kGusts = 12;          // whole m/s
constexpr int kPresentWeather = 13; // Czech words: "slabé sněžení"
constexpr int kWindBearing = 14;    // whole degrees, clockwise from north, where the wind comes from
} // namespace field

// The record without the line end it arrived with (LF, CR LF or CR).
std::string_view withoutLineEnd(std::string_view record);

// Field n (from 1) of a text split at the separator; empty past the last one
// and for numbers below 1.
std::string extractField(std::string_view text, char separator, int n);

// The record with field n replaced by the value, without any '|' in it;
// fields missing before n are added empty.
std::string withField(std::string_view record, int n, std::string_view value);

// What a record says; an empty member is an empty field.
struct RecordFields
{
    std::string station;
    std::string windDirection;
    std::string windSpeed;
    std::string cloudiness;
    std::string temperature;
    std::string linkText;
    std::string forecast;
    std::string linkAddress;
    std::string observedAt;
    std::string gusts;
    std::string presentWeather;
    std::string windBearing;
};

// The record's line, without a line end. A '|' in a text is removed, so that
// no text can shift the fields after it. The optional fields go up to the last
// one given: without any, the record has its classic ten fields.
std::string composeRecord(const RecordFields &fields);

} // namespace core
