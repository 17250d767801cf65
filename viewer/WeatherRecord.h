#pragma once

#include <QString>
#include <optional>

// The record's rules of core/record for the text the record edit holds.

// The record without the line end it arrived with (LF, CR LF or CR).
QString withoutLineEnd(const QString &record);

// Field n (from 1) of a text split at the separator; empty past the last one
// and for numbers below 1.
QString extractField(const QString &text, char separator, int n);

// The whole degrees a temperature field stands for: a whole number, or a
// decimal number (point or comma) rounded half away from zero.
std::optional<int> temperatureValue(const QString &field);

// True for the link addresses the program hands to the desktop: http and https only.
bool isWebAddress(const QString &address);
