#pragma once

#include "viewer/history/HistoryGraph.h"
#include "viewer/warnings/WarningsForPlace.h"

#include <QByteArray>
#include <QString>

// The program page with every warning for the chosen station's place: "ovzdusak2:vystrahy".
inline constexpr char kWarningsPageName[] = "vystrahy";

// The page "Výstrahy": the place's ORP, whether the warnings are verified
// (and when they were read), every warning in force and to come with its
// level in its colour, its period in local time, the description and the
// instruction, then the outlooks apart, and the source with its licence. A
// station whose place or ORP is not known gets a page that says so and how
// to give it a place, never that there is no warning.
QByteArray warningsPage(const QString &station, const WarningsForPlace &state, const GraphColours &colours,
                        core::warnings::Moment now);
