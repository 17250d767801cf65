#pragma once

#include "tools/demo-station/Stations.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

// What a station measures at one moment.
struct Reading
{
    int windDirection = 0; // 0..359, where the wind comes from (0 east, 90 north)
    int windSpeed = 0;     // m/s
    QString cloudiness;    // one of cloudinessWords()
    int temperature = 0;   // °C
};

// One day ahead, as the forecast pages and sentences tell it.
struct DayForecast
{
    QDate day;
    QString cloudiness;
    int morning = 0;   // °C at six in the morning
    int afternoon = 0; // °C at three in the afternoon
    int windDirection = 0;
    int windSpeed = 0;
};

// The weather of the stations, made up but believable: a function of the
// station and the moment only, so that any reading can be computed again.
// Days run by Czech time wherever the server runs.
class WeatherModel
{
public:
    // The server's own address, e.g. "http://127.0.0.1:8642"; records link to
    // their details page there.
    explicit WeatherModel(QString origin);

    static QTimeZone stationZone();
    static QDateTime stationTime(const QDateTime &at);
    static Reading reading(const Station &station, const QDateTime &at);
    static DayForecast forecast(const Station &station, QDate day);
    // The next day's forecast as one Czech sentence.
    static QString forecastSentence(const Station &station, const QDateTime &at);

    QString detailsAddress(const Station &station) const;
    // The ten-field record the downloader fetches; empty for an unknown station.
    QString record(const QString &stationId, const QDateTime &at) const;

private:
    QString m_origin;
};
