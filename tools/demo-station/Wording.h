#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Czech words for what the station measures.

// From clear sky to fog, in that order.
const QStringList &cloudinessWords();

// The cloudiness as it reads after "Zítra bude".
QString forecastSky(const QString &cloudiness);

// Where the wind comes from, the record's angle (0 east, 90 north) rounded to
// one of eight points: "jihozápad"; and the same after "od": "jihozápadu".
QString windPoint(int direction);
QString windFrom(int direction);

// "mírný vítr od jihu", or "bezvětří" when still.
QString windPhrase(int speed, int direction);

// "středa 12. 3." and "12. 3. 2025 v 14:05:07".
QString dayText(QDate day);
QString momentText(const QDateTime &at);
