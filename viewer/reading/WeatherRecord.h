#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>

// The weather record: one line of '|'-separated fields, numbered from 1, as a
// station publishes it.

// The record without the line end it arrived with (LF, CR LF or CR).
QString withoutLineEnd(const QString &record);

// The record as a delivery brings it, without the blank lines before it
// (scripts leave them) and the line end after it: a blank line is no part of
// the station's name.
QString recordLine(const QString &delivered);

// Field n (from 1) of a text split at the separator; empty past the last one
// and for numbers below 1.
QString extractField(const QString &text, char separator, int n);

// What the display makes of a record's fields. A text that is not a record
// is read like one: without separators it is all station name.
struct WeatherRecord
{
    explicit WeatherRecord(const QString &record);

    // The wind label: "270° (3m/s)", direction and speed as received, however
    // odd; gusts stronger than the wind join it ("270° (3m/s, nárazy 9 m/s)").
    // Without a direction: "bezvětří" at speed 0, else "proměnlivý vítr, 1 m/s";
    // "–" when the record says nothing of the wind.
    QString windText() const;
    // The wind as people read it: from where, in words and the bearing, its
    // speed and gusts ("vítr od západojihozápadu, 250°, 7 m/s, nárazy
    // 14 m/s"); empty when the speed is no number.
    QString windWords() const;
    // The sky: the cloudiness and the present weather ("oblačno, slabé
    // sněžení"), either alone, or "–" when the record gives neither.
    QString skyText() const;
    // The reading for a person, temperature first: "−1 °C, oblačno, slabé
    // sněžení". A temperature that is no number is left out.
    QString readingText() const;
    // The reading and the wind for a person, each on a line of its own.
    QString weatherLines() const;

    // Where the wind comes from, clockwise from north: field 14, or for a
    // record without it the bearing that field 2's angle stands for.
    std::optional<int> windBearing() const;
    // Field 11; none when it is empty or no time with an offset.
    std::optional<QDateTime> measuredAt() const;

    QString station;       // field 1
    QString windDirection; // field 2, whole degrees counter-clockwise from east
    QString windSpeed;     // field 3, m/s
    QString cloudiness;    // field 5
    QString temperature;   // field 6, degrees Celsius; may be empty
    QString linkText;      // field 8
    QString forecast;      // field 9, the next day's sentence
    QString linkAddress;   // field 10
    QString observedAt;    // field 11, ISO 8601 with offset
    QString gusts;         // field 12, m/s
    QString presentWeather; // field 13
    QString bearing;       // field 14, degrees clockwise from north, where the wind comes from
};

// A whole number as the record's numbers are read, or a decimal number with a
// point or a comma.
std::optional<double> measuredValue(const QString &field);

// The whole degrees a temperature field stands for: a whole number, or a
// decimal number (point or comma) rounded half away from zero.
std::optional<int> temperatureValue(const QString &field);

// The wind pie's sector, start and end angle: the direction 8 degrees either
// way, not normalised. None for a direction that is no whole number, or whose
// sector would leave the integer range.
std::optional<std::pair<int, int>> windSector(const QString &direction);

// True for the link addresses the program hands to the desktop: http and https only.
bool isWebAddress(const QString &address);
