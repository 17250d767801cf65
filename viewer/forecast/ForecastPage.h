#pragma once

#include "viewer/history/HistoryGraph.h"
#include "viewer/forecast/StationPlace.h"

#include "core/weather/ShortForms.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The program page with the next three days' forecast: "ovzdusak2:predpoved".
inline constexpr char kForecastPageName[] = "predpoved";
// Its address, as the page view is sent there.
QString forecastPageAddress();

// The page "Předpověď na 3 dny" for a station: its script asks the forecast
// API (the address from `addresses`, for three days) and draws each day's
// date, weather in the words of the record's wording, lowest and highest
// temperature and wind, as a chart and in words, in the scheme's colours; the
// source is credited as its licence asks. When the service cannot be reached
// or answers with an error, the page says so in Czech. Without a place the page
// says that the station has none and how to choose one.
QByteArray forecastPage(const QString &station, const std::optional<StationPlace> &place,
                        const core::weather::AddressTemplates &addresses, const GraphColours &colours);
