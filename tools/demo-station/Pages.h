#pragma once

#include "tools/demo-station/Stations.h"
#include "tools/demo-station/WeatherModel.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The station's HTML pages, in Czech. Kept small: the viewer shows them in a
// pane of a few hundred pixels.

QString indexPage(const QList<Station> &stations);
QString stationPage(const Station &station, const Reading &reading, const QString &forecastSentence,
                    const QDateTime &measured);
QString forecastPage(const Station &station, const QList<DayForecast> &days, const QDateTime &generated);
QString webcamPage(const Station &station);
QString errorPage(int status, const QString &message);
