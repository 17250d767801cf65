#pragma once

#include "viewer/reading/Reading.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Readings as UTF-8 CSV (RFC 4180): a header row, then one row per reading,
// oldest first: local time in ISO 8601 with its offset, station, temperature,
// wind direction, wind speed, cloudiness. Numbers have a decimal point; a
// value the record did not give is an empty field.
QByteArray historyCsv(const QList<Reading> &readings);

// Writes the file whole or leaves it as it was; throws platform::Error saying why.
void writeHistoryCsv(const QString &path, const QList<Reading> &readings);
