#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// What one record said about the weather, and when it came.
struct Reading
{
    QDateTime at;
    QString station;
    std::optional<double> temperature;
    std::optional<int> windDirection;
    std::optional<double> windSpeed;
    QString cloudiness;
};

// The reading of a record that came at the given moment; fields that are not
// numbers where numbers belong are left out.
Reading readingOfRecord(const QString &record, const QDateTime &at);
