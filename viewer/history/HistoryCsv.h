#pragma once

#include "viewer/reading/Reading.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The two forms of the export. A spreadsheet set to Czech splits a CSV file
// at semicolons and reads numbers with a decimal comma; most other programs
// expect commas and decimal points (RFC 4180).
enum class CsvForm {
    CzechSpreadsheet,
    Comma,
};

// Readings as UTF-8 CSV: a header row, then one row per reading, oldest
// first: local time in ISO 8601 with its offset, station, temperature, wind
// direction, wind speed, cloudiness. A value the record did not give is an
// empty field. The Czech form starts with a byte order mark, by which
// spreadsheets know the file is UTF-8.
QByteArray historyCsv(const QList<Reading> &readings, CsvForm form);

// Writes the file whole or leaves it as it was; throws platform::Error saying why.
void writeHistoryCsv(const QString &path, const QList<Reading> &readings, CsvForm form);
