#include "viewer/history/HistoryGraph.h"

#include "platform/web/ProgramPages.h"
#include "platform/web/WebBrowser.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/WidgetTestMain.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPalette>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QScreen>
#include <ctime>

namespace {

const QDateTime kNow(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
// The web view of a window at its first size.
constexpr int kFirstViewWidth = 451;

// Readings every ten minutes over the last minutes given before now, one per offset.
QList<Reading> readingsAt(const QList<int> &minutesAgo, std::optional<int> withoutTemperature = {},
                          const QDateTime &now = kNow)
{
    QList<Reading> readings;
    for (const int minutes : minutesAgo) {
        Reading reading{now.addSecs(-60 * minutes), QStringLiteral("Kopec"), 1.0 + minutes % 7, 90, 2.5, {}};
        if (withoutTemperature == minutes)
            reading.temperature.reset();
        readings.prepend(reading);
    }
    return readings;
}

QList<int> every10Minutes(int from, int to)
{
    QList<int> minutes;
    for (int m = from; m <= to; m += 10)
        minutes.append(m);
    return minutes;
}

// The first chart of the page: the temperature over the last 24 hours.
QString firstChart(const QByteArray &page)
{
    const QString text = QString::fromUtf8(page);
    const qsizetype start = text.indexOf(QStringLiteral("<svg"));
    return text.mid(start, text.indexOf(QStringLiteral("</svg>"), start) - start);
}

// The rightmost column of the picture with a pixel of the colour, -1 for none.
int rightmostOf(const QImage &picture, const QColor &colour)
{
    for (int x = picture.width() - 1; x >= 0; --x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (coloursNear(picture.pixelColor(x, y), colour, 24))
                return x;
        }
    }
    return -1;
}

} // namespace

// The page is checked as drawn, then shown in the real web view.
class tst_HistoryGraph : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void linesBreakWhereRecordsDidNotCome_data();
    void linesBreakWhereRecordsDidNotCome();
    void minimumMaximumAndCurrentInLocalTime();
    void timeAxesAreInLocalTime();
    void withoutHistoryItSaysSo_data();
    void withoutHistoryItSaysSo();
    void timeLabelsStayInsideTheChart_data();
    void timeLabelsStayInsideTheChart();
    void webViewShowsThePageAndRefreshDrawsItAnew_data();
    void webViewShowsThePageAndRefreshDrawsItAnew();
};

// A zone an hour off UTC tells local time from UTC on the axis.
void tst_HistoryGraph::initTestCase()
{
    qputenv("TZ", "Europe/Prague");
    tzset();
}

void tst_HistoryGraph::linesBreakWhereRecordsDidNotCome_data()
{
    QTest::addColumn<QList<int>>("minutesAgo");
    QTest::addColumn<std::optional<int>>("withoutTemperature");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("dots");
    QTest::newRow("a record every ten minutes") << every10Minutes(0, 600) << std::optional<int>() << 1 << 0;
    QTest::newRow("four hours without records")
        << every10Minutes(0, 60) + every10Minutes(300, 400) << std::optional<int>() << 2 << 0;
    QTest::newRow("a record alone between gaps")
        << every10Minutes(0, 60) + QList<int>{200} + every10Minutes(400, 460) << std::optional<int>() << 2 << 1;
    QTest::newRow("a record without temperature") << every10Minutes(0, 120) << std::optional<int>(60) << 2 << 0;
    QTest::newRow("only records older than a day") << every10Minutes(1500, 1600) << std::optional<int>() << 0 << 0;
}

void tst_HistoryGraph::linesBreakWhereRecordsDidNotCome()
{
    QFETCH(QList<int>, minutesAgo);
    QFETCH(std::optional<int>, withoutTemperature);
    QFETCH(int, lines);
    QFETCH(int, dots);
    const QString chart =
        firstChart(historyGraphPage(QStringLiteral("Kopec"), readingsAt(minutesAgo, withoutTemperature), kNow,
                                    GraphColours::fromPalette(QPalette()), kFirstViewWidth));
    QCOMPARE(int(chart.count(QStringLiteral("class=\"run\""))), lines);
    QCOMPARE(int(chart.count(QStringLiteral("class=\"alone\""))), dots);
}

void tst_HistoryGraph::minimumMaximumAndCurrentInLocalTime()
{
    QList<Reading> readings;
    for (const auto &[hour, minute, celsius] :
         {std::tuple(3, 0, 1.0), std::tuple(5, 0, -3.5), std::tuple(10, 0, 5.0), std::tuple(11, 50, 2.25)})
        readings.append(
            {QDateTime(kNow.date(), QTime(hour, minute), Qt::UTC), QStringLiteral("Kopec"), celsius, 0, 1, {}});
    const QString page = QString::fromUtf8(
        historyGraphPage(QStringLiteral("Kopec"), readings, kNow, GraphColours::fromPalette(QPalette()), kFirstViewWidth));
    QVERIFY(page.contains(QStringLiteral("<h1>Graf teplot – Kopec</h1>")));
    for (const char *text :
         {"Minimum <b>-3,5 °C</b> (6:00)", "maximum <b>5 °C</b> (11:00)", "nyní <b>2,3 °C</b> (12:50)",
          "Minimum <b>-3,5 °C</b> (st 16. 12. 6:00)", "<h3>Teplota (°C)</h3>", "<h3>Rychlost větru (m/s)</h3>"})
        QVERIFY2(page.contains(QString::fromUtf8(text)), text);
}

// A reading at 15:00 local time sits under the mark "15:00", one at local
// midnight under the day's mark.
void tst_HistoryGraph::timeAxesAreInLocalTime()
{
    const QList<Reading> readings{
        {QDateTime(QDate(2026, 12, 14), QTime(23, 0), Qt::UTC), QStringLiteral("Kopec"), 1.0, 0, 1, {}},
        {QDateTime(QDate(2026, 12, 15), QTime(14, 0), Qt::UTC), QStringLiteral("Kopec"), 2.0, 0, 1, {}}};
    const QString page = QString::fromUtf8(
        historyGraphPage(QStringLiteral("Kopec"), readings, kNow, GraphColours::fromPalette(QPalette()), kFirstViewWidth));
    const auto mark = [&page](const QString &label, qsizetype from) {
        const QRegularExpression text(QStringLiteral("<text class=\"time\" x=\"([0-9.]+)\"[^>]*>%1</text>").arg(label));
        return text.match(page, from).captured(1);
    };
    const QRegularExpression dot(QStringLiteral("<circle class=\"alone\" cx=\"([0-9.]+)\""));
    QCOMPARE(mark(QStringLiteral("15:00"), 0), dot.match(page).captured(1));

    const qsizetype week = page.indexOf(QStringLiteral("Posledních 7 dní"));
    const QRegularExpression line(QStringLiteral("<polyline class=\"run\"[^>]* points=\"([0-9.]+),"));
    QCOMPARE(mark(QStringLiteral("út 15."), week), line.match(page, week).captured(1));
}

void tst_HistoryGraph::withoutHistoryItSaysSo_data()
{
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("text");
    QTest::newRow("no record ever") << ""
                                    << "Zatím nejsou uloženy žádné údaje.";
    QTest::newRow("nothing kept for the station") << "Kopec"
                                                  << "Pro stanici Kopec zatím nejsou uloženy žádné údaje.";
    QTest::newRow("a name with markup is text") << "<i>Kopec</i>"
                                                << "Pro stanici &lt;i&gt;Kopec&lt;/i&gt; zatím nejsou uloženy";
}

void tst_HistoryGraph::withoutHistoryItSaysSo()
{
    QFETCH(QString, station);
    QFETCH(QString, text);
    const QString page = QString::fromUtf8(historyGraphPage(station, {}, kNow, GraphColours::fromPalette(QPalette()), kFirstViewWidth));
    QVERIFY2(page.contains(text), qPrintable(page));
    QVERIFY(!page.contains(QStringLiteral("<svg")));
    QVERIFY(!page.contains(QStringLiteral("<i>")));
}

void tst_HistoryGraph::timeLabelsStayInsideTheChart_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("viewWidth");
    // 15:00 local time: the last hour's mark at the right edge; 0:30: the
    // day's mark just before it.
    const QDateTime onAMark(QDate(2026, 12, 16), QTime(14, 0), Qt::UTC);
    const QDateTime afterMidnight(QDate(2026, 12, 16), QTime(23, 30), Qt::UTC);
    for (const int width : {kFirstViewWidth, 1280}) {
        QTest::addRow("hour's mark at the end, %d wide", width) << onAMark << width;
        QTest::addRow("day's mark near the end, %d wide", width) << afterMidnight << width;
        QTest::addRow("no mark near the end, %d wide", width) << kNow << width;
    }
}

// Each chart is as wide as the view less the page's margins, and each time
// label, measured in the page's font, lies whole inside its chart.
void tst_HistoryGraph::timeLabelsStayInsideTheChart()
{
    QFETCH(QDateTime, now);
    QFETCH(int, viewWidth);
    QList<Reading> readings;
    for (int hour = 0; hour < 7 * 24; hour += 2)
        readings.prepend({now.addSecs(-3600 * hour), QStringLiteral("Kopec"), 1.0, 0, 1, {}});
    const QString page =
        QString::fromUtf8(historyGraphPage(QStringLiteral("Kopec"), readings, now, GraphColours::fromPalette(QPalette()),
                                           viewWidth));
    QFont font(QStringLiteral("sans-serif"));
    font.setPixelSize(11);
    const QFontMetricsF metrics(font);
    const QRegularExpression chartPattern(QStringLiteral("<svg[^>]* viewBox=\"0 0 ([0-9.]+) [0-9.]+\"(.*?)</svg>"));
    const QRegularExpression labelPattern(
        QStringLiteral("<text class=\"time\" x=\"([0-9.]+)\"[^>]* text-anchor=\"(middle|end)\">([^<]+)</text>"));
    int charts = 0;
    for (const QRegularExpressionMatch &chart : chartPattern.globalMatch(page)) {
        ++charts;
        const double width = chart.captured(1).toDouble();
        QCOMPARE(width, double(qMax(440, viewWidth - 20)));
        int labels = 0;
        for (const QRegularExpressionMatch &label : labelPattern.globalMatch(chart.captured(2))) {
            ++labels;
            const double x = label.captured(1).toDouble();
            const double advance = metrics.horizontalAdvance(label.captured(3));
            const double left = label.captured(2) == u"end" ? x - advance : x - advance / 2;
            QVERIFY2(left >= 0 && left + advance <= width,
                     qPrintable(QStringLiteral("\"%1\" from %2 to %3 in %4")
                                    .arg(label.captured(3))
                                    .arg(left)
                                    .arg(left + advance)
                                    .arg(width)));
        }
        QVERIFY(labels >= 4);
    }
    QCOMPARE(charts, 4);
}

void tst_HistoryGraph::webViewShowsThePageAndRefreshDrawsItAnew_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light scheme") << schemePalette(Qt::white, Qt::black);
    QTest::newRow("dark scheme") << schemePalette(QColor(0x23, 0x26, 0x29), QColor(0xef, 0xf0, 0xf1));
}

void tst_HistoryGraph::webViewShowsThePageAndRefreshDrawsItAnew()
{
    QFETCH(QPalette, palette);
    const GraphColours colours = GraphColours::fromPalette(palette);
    QString station = QStringLiteral("Kopec");
    int draws = 0;
    platform::WebBrowser browser;
    // The web view draws the page at the real time: the readings are as recent.
    browser.servePages([&](const QString &name) {
        ++draws;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        return name == u"graf" ? historyGraphPage(station, readingsAt(every10Minutes(0, 600), {}, now), now, colours, browser.width())
                               : QByteArray();
    });
    browser.resize(800, 600);
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));

    QSignalSpy loaded(&browser, &platform::WebBrowser::loadFinished);
    browser.Navigate(QLatin1String(platform::kProgramPageScheme) + QStringLiteral(":graf"));
    QVERIFY(loaded.wait(20000));
    QCOMPARE(loaded.last().first().toBool(), true);
    QCOMPARE(draws, 1);

    QString text;
    browser.readPageText([&text](const QString &plain) { text = plain; });
    QTRY_VERIFY(text.contains(QStringLiteral("Posledních 24 hodin")));
    QVERIFY(text.contains(QStringLiteral("Graf teplot – Kopec")));

    // The page is painted in the scheme's colours, both lines too.
    const QImage shot = settledOnScreen(&browser, [&colours](const QImage &picture) {
        return pixelsNear(picture, colours.temperature) > 200 && pixelsNear(picture, colours.wind) > 100;
    });
    QVERIFY2(!shot.isNull(), "no picture of both lines that held still");
    QVERIFY(coloursNear(shot.pixelColor(2, 2), colours.background));
    // The line runs up to now, at the right edge of the view less the page's margin.
    QVERIFY2(rightmostOf(shot, colours.temperature) > browser.width() * 9 / 10,
             qPrintable(QString::number(rightmostOf(shot, colours.temperature))));

    station = QStringLiteral("Údolí");
    browser.Refresh();
    QVERIFY(loaded.wait(20000));
    QCOMPARE(draws, 2);
    text.clear();
    browser.readPageText([&text](const QString &plain) { text = plain; });
    QTRY_VERIFY(text.contains(QStringLiteral("Graf teplot – Údolí")));
}

WIDGET_TEST_MAIN(tst_HistoryGraph)
#include "tst_historygraph.moc"
