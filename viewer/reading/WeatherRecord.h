#pragma once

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

    // "270° (3m/s)": direction and speed as received, however odd.
    QString windText() const;
    // The tray's lines: the station, then the cloudiness and wind, then the
    // moment the record came.
    QString trayHint(const QString &moment) const;

    QString station;       // field 1
    QString windDirection; // field 2, whole degrees counter-clockwise from east
    QString windSpeed;     // field 3, m/s
    QString cloudiness;    // field 5
    QString temperature;   // field 6, degrees Celsius; may be empty
    QString linkText;      // field 8
    QString forecast;      // field 9, the next day's sentence
    QString linkAddress;   // field 10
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
