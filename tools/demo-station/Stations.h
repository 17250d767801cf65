#pragma once

#include <QList>
#include <QString>

// A station and the climate its readings are drawn from. Temperatures in °C,
// wind directions in degrees as the record gives them (0 east, 90 north).
struct Station
{
    QString id;          // in the addresses: /zaznam/<id>, /stanice/<id>
    QString name;        // as the record and the lists show it
    QString place;       // "Brno"
    QString placeFor;    // after "pro": "Brno", "Sněžku"
    QString description; // a sentence for the details page
    int altitude = 0;    // metres above sea level
    double annualMean = 0;
    double seasonalSwing = 0; // half the difference between July and January
    double dailySwing = 0;    // half the difference between afternoon and dawn
    double prevailingWind = 0;
    double windSpeed = 0;     // the usual speed in m/s
    double cloudBias = 0;     // added to the cloud cover, 0..1 scale
    double phase = 0;         // keeps stations from changing in step
};

const QList<Station> &stations();

// Null for an unknown id.
const Station *findStation(const QString &id);
