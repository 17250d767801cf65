#pragma once

#include "viewer/reading/Reading.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>

class QPalette;

// The colours of the graph page, taken from the window's palette so that the
// page reads in light and dark schemes alike.
struct GraphColours
{
    QColor background, text, grid, temperature, wind, minimum;

    static GraphColours fromPalette(const QPalette &palette);
};

// How far apart two readings may lie before the lines between them break: a
// gap is where records did not come.
qint64 gapLimitMs(const QList<Reading> &readings);

// The page "Graf teplot" for one station: the temperature over the last 24
// hours and the last 7 days (minimum, maximum and current, time in local
// time, lines broken where records did not come), each with the wind speed
// below. The readings are the station's, oldest first; older ones are left out.
// The charts take the width of the web view that shows the page.
QByteArray historyGraphPage(const QString &station, const QList<Reading> &readings, const QDateTime &now,
                            const GraphColours &colours, int viewWidth);

// A whole page in the graph's style and the scheme's colours around a body
// of HTML, for the program's other drawn pages too.
QByteArray graphStylePage(const QString &title, const QString &body, const GraphColours &colours);

// The page when the history cannot be read.
QByteArray historyErrorPage(const QString &problem, const GraphColours &colours);
