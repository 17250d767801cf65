#pragma once

#include <QString>
#include <chrono>

// How often a station's source measures: METAR every hour, the forecast
// API's current values every 15 minutes, the national service's stations
// and a station's own files every 10 minutes. Told from the station's
// parameters (their short form), or else from the source the record credits
// in its link, as the downloader writes it.
std::chrono::minutes measurementInterval(const QString &stationParameters, const QString &linkAddress);
