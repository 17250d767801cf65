#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Czech words for what the station measures: the weather library's own
// wording, in Qt's types.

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

// "Zítra bude skoro jasno, ráno kolem −1 °C, odpoledne kolem 5 °C, slabý vítr od západu."
QString tomorrowSentence(const QString &cloudiness, int morning, int afternoon, int windSpeed, int windDirection);

// "středa 12. 3." and "12. 3. 2025 v 14:05:07".
QString dayText(QDate day);
QString momentText(const QDateTime &at);
