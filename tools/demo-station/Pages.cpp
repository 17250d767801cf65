/*
 * Fills HTML templates with stations, readings and forecasts and returns complete documents. The
 * page functions each build a body, and frame sets it into the common head and style. Names,
 * descriptions and messages are plain text until they are escaped on the way into a template,
 * while body, rows and temperatures are already markup and go in unchanged. Which of the two a
 * string is decides whether it may pass through escaped.
 */
#include "tools/demo-station/Pages.h"

#include "tools/demo-station/Wording.h"

namespace {

// Single quotes are left as they are, so text put into an attribute needs double quotes around it.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The title is plain text and is escaped here; body and head must be finished markup. A title
// escaped by the caller would show "&amp;" where "&" was meant.
QString frame(const QString &title, const QString &body, const QString &head = {})
{
    static const QString style = QStringLiteral(
        "body{font-family:sans-serif;font-size:13px;margin:8px;color:#1d2a35;background:#f4f8fb}"
        "h1{font-size:17px;margin:0 0 6px;color:#1b5e8c}"
        "h2{font-size:14px;margin:10px 0 4px}"
        "table{border-collapse:collapse;background:#fff}"
        "th,td{border:1px solid #c9d6e0;padding:2px 6px;text-align:left}"
        "th{background:#e3eef6}"
        "td.cislo{text-align:right}"
        "a{color:#1b5e8c}"
        "p.pozn{color:#5b6b78;font-size:11px}");
    // One arg() call with all four strings replaces the markers in a single pass, so a percent
    // sign followed by a digit inside the body is not taken for a marker.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"
                          "<title>%1</title>\n%3<style>%4</style>\n</head>\n<body>\n%2</body>\n</html>\n")
        .arg(escaped(title), body, head, style);
}

// Returns markup, such as "-5&nbsp;°C"; escaping it would show the entity as text.
QString temperatureText(int celsius)
{
    return QString::number(celsius) + QStringLiteral("&nbsp;°C");
}

} // namespace

QString indexPage(const QList<Station> &stations)
{
    QString rows;
    for (const Station &station : stations) {
        // The id fills all the %1 markers at once and goes in unescaped, so it must be fit for a
        // link as it stands. These addresses have to match the prefixes that Site::page looks for.
        rows += QStringLiteral("<tr><td><a href=\"/stanice/%1\">%2</a></td><td class=\"cislo\">%3&nbsp;m</td>"
                               "<td><a href=\"/zaznam/%1\">/zaznam/%1</a></td>"
                               "<td><a href=\"/predpoved/%1\">předpověď</a></td></tr>\n")
                    .arg(station.id, escaped(station.name))
                    .arg(station.altitude);
    }
    const QString body = QStringLiteral(
        "<h1>Ukázková meteostanice</h1>\n"
        "<p>Stanice posílají ovzdušákům záznam o aktuálním počasí na adrese <code>/zaznam/&lt;stanice&gt;</code>.</p>\n"
        "<table>\n<tr><th>Stanice</th><th>Výška</th><th>Záznam</th><th></th></tr>\n%1</table>\n"
        "<h2>Další stránky</h2>\n<ul>\n"
        "<li><a href=\"/predpoved\">Předpověď počasí pro Brno</a></li>\n"
        "<li><a href=\"/webcam\">Webkamera Kohoutovice</a> (obrázek: <a href=\"/webcam.png\">/webcam.png</a>)</li>\n"
        "</ul>\n").arg(rows);
    return frame(QStringLiteral("Ukázková meteostanice"), body);
}

QString stationPage(const Station &station, const Reading &reading, const QString &forecastSentence,
                    const QDateTime &measured)
{
    // Each arg() call fills the lowest markers still left, so the order of the calls has to follow
    // the numbers: the first takes %1 and %2, the single ones %3 to %7, and the last %8 to %11. Qt
    // reads two digits after the percent sign, so %10 and %11 are not mistaken for %1. A new
    // marker in the middle means renumbering those after it.
    const QString body = QStringLiteral(
        "<h1>%1</h1>\n<p>%2 Nadmořská výška %3&nbsp;m.</p>\n"
        "<table>\n"
        "<tr><th>Teplota</th><td>%4</td></tr>\n"
        "<tr><th>Vítr</th><td>%5&nbsp;m/s %6 (%7°)</td></tr>\n"
        "<tr><th>Oblačnost</th><td>%8</td></tr>\n"
        "<tr><th>Změřeno</th><td>%9</td></tr>\n"
        "</table>\n"
        "<h2>Zítra</h2>\n<p>%10</p>\n"
        "<p><a href=\"/predpoved/%11\">Předpověď na tři dny</a> · <a href=\"/zaznam/%11\">Záznam pro ovzdušák</a>"
        " · <a href=\"/\">Všechny stanice</a></p>\n")
        .arg(escaped(station.name), escaped(station.description))
        .arg(station.altitude)
        .arg(temperatureText(reading.temperature))
        .arg(reading.windSpeed)
        .arg(windFrom(reading.windDirection))
        .arg(reading.windDirection)
        .arg(escaped(reading.cloudiness), momentText(measured), escaped(forecastSentence), station.id);
    // The raw name is passed on, since frame escapes it.
    return frame(station.name, body);
}

QString forecastPage(const Station &station, const QList<DayForecast> &days, const QDateTime &generated)
{
    QString rows;
    for (const DayForecast &day : days) {
        // Rows keep the order of the list, and an empty list leaves just the heading row.
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td class=\"cislo\">%3</td><td class=\"cislo\">%4</td>"
                               "<td>%5</td></tr>\n")
                    .arg(dayText(day.day), forecastSky(day.cloudiness), temperatureText(day.morning),
                         temperatureText(day.afternoon), windPhrase(day.windSpeed, day.windDirection));
    }
    // Kept as plain text because it is used twice: escaped below for the heading, and by frame for
    // the title.
    const QString title = QStringLiteral("Předpověď počasí pro ") + station.placeFor;
    const QString body = QStringLiteral(
        "<h1>%1</h1>\n"
        "<table>\n<tr><th>Den</th><th>Obloha</th><th>Ráno</th><th>Odpoledne</th><th>Vítr</th></tr>\n%2</table>\n"
        "<p class=\"pozn\">Podle stanice %3. Vygenerováno %4.</p>\n")
        .arg(escaped(title), rows, escaped(station.name), momentText(generated));
    return frame(title, body);
}

QString webcamPage(const Station &station)
{
    // The picture changes every second; the page asks for it again now and then.
    const QString body = QStringLiteral(
        "<h1>Webkamera %1</h1>\n"
        "<p><img src=\"/webcam.png\" width=\"320\" height=\"240\" alt=\"Pohled z webkamery\"></p>\n")
        .arg(escaped(station.name));
    // The browser reloads the whole page every 10 seconds. The address of the picture stays the
    // same, so a new one appears only because Site serves it as not to be stored.
    return frame(QStringLiteral("Webkamera ") + station.name, body,
                 QStringLiteral("<meta http-equiv=\"refresh\" content=\"10\">\n"));
}

QString errorPage(int status, const QString &message)
{
    // The message goes in last, so a "%1" within it, perhaps from a requested path, stays as
    // typed. The status is only shown here; the one in the status line is set by the caller.
    const QString body = QStringLiteral("<h1>%1</h1>\n<p>%2</p>\n<p><a href=\"/\">Zpět na úvod</a></p>\n")
                             .arg(status)
                             .arg(escaped(message));
    return frame(QStringLiteral("Chyba %1").arg(status), body);
}
