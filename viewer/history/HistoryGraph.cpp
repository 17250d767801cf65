#include "viewer/history/HistoryGraph.h"

#include <QLocale>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr qint64 kHourMs = 60 * 60 * 1000;
constexpr qint64 kDayMs = 24 * kHourMs;
// Records that came within this of each other are never apart by a gap.
constexpr qint64 kMinimumGapMs = 2 * 60 * 1000;
// Drawn at the width of the web view it is shown in, or at this, the web view
// of a window at its first size, when that is narrower. While a window is
// being resized the charts scale, until the page is drawn for the new width.
constexpr double kWidth = 440;
// The page's margins at either side.
constexpr double kPageMargin = 10;
// About the widest of the axis font's letters, for the room a label needs.
constexpr double kLabelLetterWidth = 7;
constexpr double kLeft = 34, kRight = 8, kTop = 8, kBottom = 22;
constexpr double kTemperatureHeight = 160, kWindHeight = 80;

using Value = std::function<std::optional<double>(const Reading &)>;

const QLocale &czech()
{
    static const QLocale locale(QLocale::Czech, QLocale::CzechRepublic);
    return locale;
}

QString colourText(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

QColor mixed(const QColor &a, const QColor &b, double share)
{
    return QColor::fromRgbF(float(a.redF() * (1 - share) + b.redF() * share),
                            float(a.greenF() * (1 - share) + b.greenF() * share),
                            float(a.blueF() * (1 - share) + b.blueF() * share));
}

QString number(double value)
{
    const double rounded = std::round(value * 10) / 10;
    return czech().toString(rounded, 'f', rounded == std::floor(rounded) ? 0 : 1);
}

QString coordinate(double value)
{
    return QString::number(value, 'f', 1);
}

// A step of 1, 2 or 5 times a power of ten that gives about four intervals.
double tickStep(double range)
{
    const double rough = std::max(range / 4, 1e-9);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    return 10 * power;
}

struct Span
{
    QDateTime from, to;
    qint64 lengthMs() const { return from.msecsTo(to); }
};

struct Tick
{
    QDateTime at;
    QString label;
};

// Every third hour on the local clock.
QList<Tick> hourTicks(const Span &span)
{
    const QDateTime local = span.from.toLocalTime();
    QDateTime tick(local.date(), QTime(local.time().hour(), 0));
    QList<Tick> ticks;
    for (; tick <= span.to; tick = tick.addSecs(3600)) {
        if (tick >= span.from && tick.time().hour() % 3 == 0)
            ticks.append({tick, tick.toString(QStringLiteral("H:mm"))});
    }
    return ticks;
}

// Every local midnight, named by its day.
QList<Tick> dayTicks(const Span &span)
{
    QList<Tick> ticks;
    for (QDate day = span.from.toLocalTime().date().addDays(1); QDateTime(day, QTime(0, 0)) <= span.to;
         day = day.addDays(1))
        ticks.append({QDateTime(day, QTime(0, 0)), czech().toString(day, QStringLiteral("ddd d."))});
    return ticks;
}

class Chart
{
public:
    Chart(const Span &span, double width, double height, double low, double high)
          : m_span(span), m_width(width), m_height(height), m_low(low), m_high(high)
    {
    }

    double x(const QDateTime &at) const
    {
        return kLeft + (m_width - kLeft - kRight) * double(m_span.from.msecsTo(at)) / double(m_span.lengthMs());
    }

    double y(double value) const { return kTop + (m_height - kTop - kBottom) * (m_high - value) / (m_high - m_low); }

    double bottom() const { return m_height - kBottom; }
    double width() const { return m_width; }
    double height() const { return m_height; }

private:
    Span m_span;
    double m_width, m_height, m_low, m_high;
};

struct Extremes
{
    const Reading *minimum = nullptr;
    const Reading *maximum = nullptr;
    const Reading *current = nullptr;
};

Extremes extremesOf(const QList<const Reading *> &readings, const Value &value)
{
    Extremes found;
    for (const Reading *reading : readings) {
        const auto v = value(*reading);
        if (!v)
            continue;
        if (!found.minimum || *v < *value(*found.minimum))
            found.minimum = reading;
        if (!found.maximum || *v > *value(*found.maximum))
            found.maximum = reading;
        found.current = reading;
    }
    return found;
}

// Polylines broken where a value is missing or readings lie too far apart; a
// reading alone between two gaps shows as a dot.
QString seriesSvg(const QList<const Reading *> &readings, const Value &value, const Chart &chart, qint64 gapMs,
                  const QColor &colour)
{
    QString svg;
    QStringList run;
    const auto flush = [&] {
        if (run.size() == 1) {
            const QStringList at = run.first().split(u',');
            svg += QStringLiteral("<circle class=\"alone\" cx=\"%1\" cy=\"%2\" r=\"2.2\" fill=\"%3\"/>")
                       .arg(at[0], at[1], colourText(colour));
        } else if (run.size() > 1) {
            svg += QStringLiteral("<polyline class=\"run\" fill=\"none\" stroke=\"%1\" stroke-width=\"2\""
                                  " stroke-linejoin=\"round\" points=\"%2\"/>")
                       .arg(colourText(colour), run.join(u' '));
        }
        run.clear();
    };
    const Reading *previous = nullptr;
    for (const Reading *reading : readings) {
        const auto v = value(*reading);
        if (!v) {
            flush();
            continue;
        }
        if (previous && previous->at.msecsTo(reading->at) > gapMs)
            flush();
        run.append(coordinate(chart.x(reading->at)) + u',' + coordinate(chart.y(*v)));
        previous = reading;
    }
    flush();
    return svg;
}

QString axesSvg(const Chart &chart, double low, double high, double step, const QList<Tick> &ticks,
                const GraphColours &colours)
{
    QString svg;
    const QString grid = colourText(colours.grid);
    for (double v = low; v <= high + step / 2; v += step) {
        const double y = chart.y(v);
        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"%4\"/>")
                   .arg(coordinate(kLeft), coordinate(y), coordinate(chart.width() - kRight), grid);
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\">%3</text>")
                   .arg(coordinate(kLeft - 6), coordinate(y + 4), number(v));
    }
    for (const Tick &tick : ticks) {
        const double x = chart.x(tick.at);
        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"%4\"/>")
                   .arg(coordinate(x), coordinate(kTop), coordinate(chart.bottom()), grid);
        // Centred under its line, unless that would take it past the edge.
        const double edge = chart.width() - 1;
        const bool atEdge = x + tick.label.size() * kLabelLetterWidth / 2 > edge;
        svg += QStringLiteral("<text class=\"time\" x=\"%1\" y=\"%2\" text-anchor=\"%3\">%4</text>")
                   .arg(coordinate(atEdge ? edge : x), coordinate(chart.bottom() + 16),
                        atEdge ? QStringLiteral("end") : QStringLiteral("middle"), tick.label.toHtmlEscaped());
    }
    return svg;
}

QString markSvg(const Reading *reading, const Value &value, const Chart &chart, const QColor &colour,
                const QString &kind)
{
    if (!reading)
        return {};
    return QStringLiteral("<circle class=\"%1\" cx=\"%2\" cy=\"%3\" r=\"4\" fill=\"%4\"/>")
        .arg(kind, coordinate(chart.x(reading->at)), coordinate(chart.y(*value(*reading))), colourText(colour));
}

QString svgOpen(const Chart &chart, const QString &label)
{
    return QStringLiteral("<svg class=\"wide\" viewBox=\"0 0 %1 %2\" role=\"img\" aria-label=\"%3\">")
        .arg(coordinate(chart.width()), coordinate(chart.height()), label.toHtmlEscaped());
}

std::optional<double> temperatureOf(const Reading &reading)
{
    return reading.temperature;
}

std::optional<double> windSpeedOf(const Reading &reading)
{
    return reading.windSpeed;
}

QString momentText(const Reading &reading, bool withDay)
{
    const QDateTime local = reading.at.toLocalTime();
    return withDay ? czech().toString(local, QStringLiteral("ddd d. M. H:mm")) : local.toString(QStringLiteral("H:mm"));
}

QString periodSection(const QString &title, const Span &span, const QList<Tick> &ticks, bool withDay,
                      const QList<Reading> &all, qint64 gapMs, double width, const GraphColours &colours)
{
    QList<const Reading *> readings;
    for (const Reading &reading : all) {
        if (reading.at >= span.from && reading.at <= span.to)
            readings.append(&reading);
    }
    QString html = QStringLiteral("<section><h2>%1</h2>").arg(title);
    const Extremes temperature = extremesOf(readings, temperatureOf);
    if (!temperature.current) {
        html += QStringLiteral("<p class=\"none\">Za tuto dobu nepřišly žádné údaje o teplotě.</p>");
    } else {
        const auto bullet = [](const QColor &colour) {
            return QStringLiteral("<span style=\"color:%1\">●</span> ").arg(colourText(colour));
        };
        html += QStringLiteral("<p class=\"summary\">%1Minimum <b>%2 °C</b> (%3), %4maximum <b>%5 °C</b> (%6), "
                               "%7nyní <b>%8 °C</b> (%9)</p>")
                    .arg(bullet(colours.minimum), number(*temperature.minimum->temperature),
                         momentText(*temperature.minimum, withDay), bullet(colours.temperature),
                         number(*temperature.maximum->temperature), momentText(*temperature.maximum, withDay),
                         bullet(colours.text), number(*temperature.current->temperature),
                         momentText(*temperature.current, withDay));
    }

    double low = temperature.current ? *temperature.minimum->temperature : 0;
    double high = temperature.current ? *temperature.maximum->temperature : 10;
    if (high - low < 2) {
        low -= 1;
        high += 1;
    }
    double step = tickStep(high - low);
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;
    const Chart temperatureChart(span, width, kTemperatureHeight, low, high);
    html += QStringLiteral("<h3>Teplota (°C)</h3>");
    html += svgOpen(temperatureChart, title + QStringLiteral(": teplota"));
    html += axesSvg(temperatureChart, low, high, step, ticks, colours);
    html += seriesSvg(readings, temperatureOf, temperatureChart, gapMs, colours.temperature);
    html += markSvg(temperature.minimum, temperatureOf, temperatureChart, colours.minimum, QStringLiteral("minimum"));
    html +=
        markSvg(temperature.maximum, temperatureOf, temperatureChart, colours.temperature, QStringLiteral("maximum"));
    html += markSvg(temperature.current, temperatureOf, temperatureChart, colours.text, QStringLiteral("current"));
    html += QStringLiteral("</svg>");

    const Extremes wind = extremesOf(readings, windSpeedOf);
    const double fastest = wind.maximum ? std::max(*wind.maximum->windSpeed, 2.0) : 2.0;
    const double windStep = tickStep(fastest);
    const double windHigh = std::ceil(fastest / windStep) * windStep;
    const Chart windChart(span, width, kWindHeight, 0, windHigh);
    html += QStringLiteral("<h3>Rychlost větru (m/s)</h3>");
    html += svgOpen(windChart, title + QStringLiteral(": rychlost větru"));
    html += axesSvg(windChart, 0, windHigh, windStep, ticks, colours);
    html += seriesSvg(readings, windSpeedOf, windChart, gapMs, colours.wind);
    html += QStringLiteral("</svg></section>");
    return html;
}

} // namespace

QByteArray graphStylePage(const QString &title, const QString &body, const GraphColours &colours)
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"cs\"><head><meta charset=\"utf-8\"><title>%1</title><style>"
                          "body{background:%2;color:%3;font:12px sans-serif;margin:8px %6px}"
                          "h1{font-size:15px;margin:0 0 6px}h2{font-size:13px;margin:12px 0 2px}"
                          "h3{font-size:11px;font-weight:normal;margin:4px 0 0}p{margin:2px 0 4px}"
                          "svg{display:block;width:100%;height:auto;max-width:%4px}svg.wide{max-width:none}"
                          "svg text{fill:%3;font:11px sans-serif}"
                          "</style></head><body>%5</body></html>")
        .arg(title.toHtmlEscaped(), colourText(colours.background), colourText(colours.text), coordinate(kWidth * 1.5),
             body, coordinate(kPageMargin))
        .toUtf8();
}

GraphColours GraphColours::fromPalette(const QPalette &palette)
{
    GraphColours colours;
    colours.background = palette.color(QPalette::Active, QPalette::Base);
    colours.text = palette.color(QPalette::Active, QPalette::Text);
    colours.grid = mixed(colours.background, colours.text, 0.2);
    const bool dark = colours.background.lightness() < colours.text.lightness();
    colours.temperature = dark ? QColor(0xff, 0x8a, 0x65) : QColor(0xc0, 0x39, 0x2b);
    colours.wind = dark ? QColor(0x81, 0xc7, 0x84) : QColor(0x2e, 0x7d, 0x32);
    colours.minimum = dark ? QColor(0x64, 0xb5, 0xf6) : QColor(0x1f, 0x5f, 0xbf);
    return colours;
}

qint64 gapLimitMs(const QList<Reading> &readings)
{
    QList<qint64> spacings;
    for (qsizetype i = 1; i < readings.size(); ++i)
        spacings.append(readings[i - 1].at.msecsTo(readings[i].at));
    if (spacings.isEmpty())
        return kDayMs;
    std::nth_element(spacings.begin(), spacings.begin() + spacings.size() / 2, spacings.end());
    return std::max(3 * spacings[spacings.size() / 2], kMinimumGapMs);
}

QByteArray historyGraphPage(const QString &station, const QList<Reading> &readings, const QDateTime &now,
                            const GraphColours &colours, int viewWidth)
{
    const double width = std::max(kWidth, viewWidth - 2 * kPageMargin);
    const QString title =
        station.isEmpty() ? QStringLiteral("Graf teplot") : QStringLiteral("Graf teplot – ") + station;
    QString body = QStringLiteral("<h1>%1</h1>").arg(title.toHtmlEscaped());
    if (readings.isEmpty()) {
        body += QStringLiteral("<p class=\"none\">%1 Graf se začne kreslit, jakmile přijdou první údaje.</p>")
                    .arg(station.isEmpty() ? QStringLiteral("Zatím nejsou uloženy žádné údaje.")
                                           : QStringLiteral("Pro stanici %1 zatím nejsou uloženy žádné údaje.")
                                                 .arg(station.toHtmlEscaped()));
        return graphStylePage(title, body, colours);
    }
    const qint64 gapMs = gapLimitMs(readings);
    body += periodSection(QStringLiteral("Posledních 24 hodin"), {now.addMSecs(-kDayMs), now},
                          hourTicks({now.addMSecs(-kDayMs), now}), false, readings, gapMs, width, colours);
    body += periodSection(QStringLiteral("Posledních 7 dní"), {now.addMSecs(-7 * kDayMs), now},
                          dayTicks({now.addMSecs(-7 * kDayMs), now}), true, readings, gapMs, width, colours);
    return graphStylePage(title, body, colours);
}

QByteArray historyErrorPage(const QString &problem, const GraphColours &colours)
{
    return graphStylePage(QStringLiteral("Graf teplot"),
                          QStringLiteral("<h1>Graf teplot</h1><p class=\"none\">Historii teplot nelze přečíst: %1</p>")
                              .arg(problem.toHtmlEscaped()),
                          colours);
}
