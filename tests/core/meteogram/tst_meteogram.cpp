#include "core/meteogram/Meteogram.h"

#include "../UtcMoments.h"

#include <QTest>
#include <functional>

using namespace std::chrono;
using core::meteogram::layOutMeteogram;
using core::meteogram::Meteogram;
using core::weather::ForecastHour;

namespace {

// Hours in a row from the first, on Prague's clock; `fill` sets the values of the i-th.
std::vector<ForecastHour> pragueHours(const char *firstUtc, int count,
                                      const std::function<void(ForecastHour &, int)> &fill = {})
{
    static const auto prague = core::zone::TimeZone::named("Europe/Prague");
    if (!prague)
        qFatal("the zone database lacks Europe/Prague");
    std::vector<ForecastHour> hours;
    for (int i = 0; i < count; ++i) {
        ForecastHour hour;
        hour.at = utc(firstUtc) + std::chrono::hours(i);
        hour.local = prague->local(hour.at);
        if (fill)
            fill(hour, i);
        hours.push_back(hour);
    }
    return hours;
}

// Three days of hours around `now`, every one with the given temperatures in turn.
std::vector<ForecastHour> withTemperatures(const QList<double> &celsius)
{
    return pragueHours("2024-07-01 00:00", 72, [&](ForecastHour &hour, int i) {
        hour.temperatureCelsius = celsius[i % celsius.size()];
    });
}

const sys_seconds kJulyMorning = utc("2024-07-01 06:20");

QString fraction(double value)
{
    return QString::number(value, 'f', 4);
}

} // namespace

class tst_Meteogram : public QObject
{
    Q_OBJECT

private slots:
    void startsAtTheHourNow();
    void daysOfTheAxis_data();
    void daysOfTheAxis();
    void temperatureScale_data();
    void temperatureScale();
    void temperatureLineAndItsExtremes();
    void precipitationScale_data();
    void precipitationScale();
    void precipitationBarsSpanTheHourBefore();
    void windArrows_data();
    void windArrows();
    void cloudBands();
    void anOldForecastCoversNothing();
};

void tst_Meteogram::startsAtTheHourNow()
{
    const Meteogram chart = layOutMeteogram(pragueHours("2024-07-01 00:00", 72), kJulyMorning);
    QCOMPARE(utcText(chart.start), "2024-07-01 06:00");
    QCOMPARE(utcText(chart.end), "2024-07-03 06:00");
    QCOMPARE(fraction(chart.nowX), fraction(20.0 / (48 * 60)));
    // The hour now and the 48 after it, each at its place.
    QCOMPARE(chart.hours.size(), std::size_t(49));
    QCOMPARE(chart.hours.front().x, 0.0);
    QCOMPARE(chart.hours.front().localHour, 8);
    QCOMPARE(chart.hours.back().x, 1.0);
    QCOMPARE(fraction(chart.hours[1].x), fraction(1.0 / 48));
}

void tst_Meteogram::daysOfTheAxis_data()
{
    QTest::addColumn<QString>("firstHour");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QStringList>("days"); // date, weekday, from, to, whether a midnight line starts it
    QTest::addColumn<QList<int>>("clockAtTheStart");

    QTest::newRow("an ordinary afternoon")
        << "2024-07-01 00:00"
        << "2024-07-01 12:05"
        << QStringList{"1.7. pondělí 0.0000 0.2083 no", "2.7. úterý 0.2083 0.7083 midnight",
                       "3.7. středa 0.7083 1.0000 midnight"}
        << QList<int>{14, 15, 16, 17};
    QTest::newRow("autumn's change: a day of 25 hours")
        << "2024-10-26 00:00"
        << "2024-10-26 22:10"
        << QStringList{"27.10. neděle 0.0000 0.5208 midnight", "28.10. pondělí 0.5208 1.0000 midnight"}
        << QList<int>{0, 1, 2, 2, 3};
    QTest::newRow("spring's change: a day of 23 hours")
        << "2024-03-30 00:00"
        << "2024-03-30 23:00"
        << QStringList{"31.3. neděle 0.0000 0.4792 midnight", "1.4. pondělí 0.4792 0.9792 midnight",
                       "2.4. úterý 0.9792 1.0000 midnight"}
        << QList<int>{0, 1, 3, 4};
}

void tst_Meteogram::daysOfTheAxis()
{
    QFETCH(QString, firstHour);
    QFETCH(QString, now);
    QFETCH(QStringList, days);
    QFETCH(QList<int>, clockAtTheStart);

    const Meteogram chart = layOutMeteogram(pragueHours(qPrintable(firstHour), 96), utc(now));
    QStringList read;
    for (const auto &day : chart.days) {
        read << QString::asprintf("%u.%u. ", unsigned(day.date.day()), unsigned(day.date.month()))
                + QString::fromUtf8(day.weekdayName.data(), qsizetype(day.weekdayName.size())) + u' '
                + fraction(day.from) + u' ' + fraction(day.to) + (day.startsAtMidnight ? " midnight" : " no");
    }
    QCOMPARE(read, days);
    QList<int> clock;
    for (std::size_t i = 0; i < std::size_t(clockAtTheStart.size()); ++i)
        clock << chart.hours[i].localHour;
    QCOMPARE(clock, clockAtTheStart);
}

void tst_Meteogram::temperatureScale_data()
{
    QTest::addColumn<QList<double>>("celsius");
    QTest::addColumn<QList<double>>("ticks");
    QTest::addColumn<QString>("freezingY");

    QTest::newRow("a flat day keeps four degrees of scale") << QList<double>{10.2} << QList<double>{8, 9, 10, 11, 12, 13}
                                                            << "0.0000";
    QTest::newRow("across freezing") << QList<double>{-3.4, 5.1} << QList<double>{-5, 0, 5, 10} << "0.3333";
    QTest::newRow("all below freezing") << QList<double>{-12, -3} << QList<double>{-15, -10, -5, 0} << "1.0000";
    QTest::newRow("a hot day") << QList<double>{18, 34} << QList<double>{15, 20, 25, 30, 35} << "0.0000";
    QTest::newRow("a wide range takes a wide step") << QList<double>{-20, 35} << QList<double>{-20, 0, 20, 40}
                                                    << "0.3333";
    QTest::newRow("just below freezing") << QList<double>{-0.4, -0.2} << QList<double>{-3, -2, -1, 0, 1, 2}
                                         << "0.6000";
}

void tst_Meteogram::temperatureScale()
{
    QFETCH(QList<double>, celsius);
    QFETCH(QList<double>, ticks);
    QFETCH(QString, freezingY);

    const auto curve = layOutMeteogram(withTemperatures(celsius), kJulyMorning).temperature;
    QVERIFY(curve);
    QCOMPARE(QList<double>(curve->scale.ticks.begin(), curve->scale.ticks.end()), ticks);
    QCOMPARE(fraction(curve->freezingY), freezingY);
    for (const auto &run : curve->runs) {
        for (const auto &point : run)
            QVERIFY(point.y >= 0 && point.y <= 1);
    }
}

void tst_Meteogram::temperatureLineAndItsExtremes()
{
    // 8:00 local is the first hour shown: 12, 15, none, 15, 3, 3, then 10 onwards.
    const QList<std::optional<double>> celsius{12, 15, std::nullopt, 15, 3, 3};
    const auto hours = pragueHours("2024-07-01 06:00", 49, [&](ForecastHour &hour, int i) {
        hour.temperatureCelsius = i < celsius.size() ? celsius[i] : 10;
    });
    const auto curve = layOutMeteogram(hours, kJulyMorning).temperature;
    QVERIFY(curve);
    QCOMPARE(curve->runs.size(), std::size_t(2));
    QCOMPARE(curve->runs[0].size(), std::size_t(2));
    QCOMPARE(curve->runs[1].size(), std::size_t(46));
    QVERIFY(curve->highest);
    QCOMPARE(curve->highest->value, 15.0);
    QCOMPARE(fraction(curve->highest->x), fraction(1.0 / 48));
    QCOMPARE(curve->highest->y, curve->scale.position(15));
    QVERIFY(curve->lowest);
    QCOMPARE(curve->lowest->value, 3.0);
    QCOMPARE(fraction(curve->lowest->x), fraction(4.0 / 48));

    const auto flat = layOutMeteogram(withTemperatures({7}), kJulyMorning).temperature;
    QVERIFY(flat && flat->highest);
    QVERIFY(!flat->lowest);
    QVERIFY(!layOutMeteogram(pragueHours("2024-07-01 00:00", 72), kJulyMorning).temperature);
}

void tst_Meteogram::precipitationScale_data()
{
    QTest::addColumn<double>("first"); // the first hour shown
    QTest::addColumn<double>("later"); // the next day
    QTest::addColumn<double>("fullScale");
    QTest::addColumn<QString>("heightOfFirst");
    QTest::addColumn<QString>("label"); // the amount, and hours from the start to its bar's middle

    QTest::newRow("drizzle stays small") << 0.2 << 0.0 << 5.0 << "0.0400"
                                         << "0.2 0.5";
    QTest::newRow("a dry day has no label") << 0.0 << 0.0 << 5.0 << "0.0000"
                                            << "none";
    QTest::newRow("up to the smallest scale") << 0.2 << 5.0 << 5.0 << "0.0400"
                                              << "5 29.5";
    QTest::newRow("a downpour raises the scale") << 0.2 << 12.0 << 15.0 << "0.0133"
                                                 << "12 29.5";
    QTest::newRow("a cloudburst") << 0.2 << 63.0 << 80.0 << "0.0025"
                                  << "63 29.5";
    QTest::newRow("the first of equal amounts is labelled") << 3.0 << 3.0 << 5.0 << "0.6000"
                                                            << "3 0.5";
}

void tst_Meteogram::precipitationScale()
{
    QFETCH(double, first);
    QFETCH(double, later);
    QFETCH(double, fullScale);
    QFETCH(QString, heightOfFirst);
    QFETCH(QString, label);

    const auto hours = pragueHours("2024-07-01 06:00", 49, [&](ForecastHour &hour, int i) {
        hour.precipitationMillimetres = i == 1 ? first : (i == 30 ? later : 0.0);
    });
    const auto rain = layOutMeteogram(hours, kJulyMorning).precipitation;
    QCOMPARE(rain.scale.lowest, 0.0);
    QCOMPARE(rain.scale.highest, fullScale);
    QCOMPARE(fraction(rain.bars.front().height), heightOfFirst);
    const QString labelled = rain.wettest
        ? QString::number(rain.wettest->value) + u' ' + QString::number(rain.wettest->x * 48)
        : QStringLiteral("none");
    QCOMPARE(labelled, label);
    if (rain.wettest)
        QCOMPARE(rain.wettest->y, rain.wettest->value / fullScale);
}

void tst_Meteogram::precipitationBarsSpanTheHourBefore()
{
    const auto hours = pragueHours("2024-07-01 06:00", 49, [](ForecastHour &hour, int i) {
        if (i == 2)
            return; // neither an amount nor a probability
        hour.precipitationMillimetres = i == 3 ? std::nullopt : std::optional<double>(1.0);
        hour.precipitationProbabilityPercent = i == 3 ? 30.0 : 60.0;
    });
    const auto bars = layOutMeteogram(hours, kJulyMorning).precipitation.bars;
    // The first hour's amount fell before the chart; the third has nothing to draw.
    QCOMPARE(bars.size(), std::size_t(47));
    QCOMPARE(bars[0].left, 0.0);
    QCOMPARE(fraction(bars[0].right), fraction(1.0 / 48));
    QCOMPARE(fraction(bars[1].left), fraction(2.0 / 48));
    QCOMPARE(bars[1].height, 0.0);
    QVERIFY(!bars[1].millimetres);
    QCOMPARE(*bars[1].probability, 0.3);
    QCOMPARE(bars.back().right, 1.0);
}

void tst_Meteogram::windArrows_data()
{
    QTest::addColumn<double>("bearing"); // where it comes from
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("arrow"); // where it points, clockwise from up; the speed shown

    QTest::newRow("from the north, pointing down") << 0.0 << 4.0 << "180 4";
    QTest::newRow("from the east, pointing left") << 90.0 << 4.0 << "270 4";
    QTest::newRow("from the south, pointing up") << 180.0 << 4.0 << "0 4";
    QTest::newRow("from the west, pointing right") << 270.0 << 4.0 << "90 4";
    QTest::newRow("360 is north") << 360.0 << 4.0 << "180 4";
    QTest::newRow("from the south-west") << 225.0 << 6.5 << "45 7";
    QTest::newRow("calm: no arrow") << 225.0 << 0.4 << "none 0";
    QTest::newRow("no bearing: no arrow") << -1.0 << 3.0 << "none 3";
}

void tst_Meteogram::windArrows()
{
    QFETCH(double, bearing);
    QFETCH(double, speed);
    QFETCH(QString, arrow);

    const auto hours = pragueHours("2024-07-01 06:00", 49, [&](ForecastHour &hour, int) {
        hour.windSpeedMetresPerSecond = speed;
        if (bearing >= 0)
            hour.windBearingDegrees = bearing;
    });
    const auto arrows = layOutMeteogram(hours, kJulyMorning).winds;
    // Every third hour of the clock: 9:00 local is the first, an hour after the 8:00 start.
    QCOMPARE(arrows.size(), std::size_t(16));
    QCOMPARE(fraction(arrows.front().x), fraction(1.0 / 48));
    QCOMPARE(fraction(arrows[1].x), fraction(4.0 / 48));
    const auto &first = arrows.front();
    QCOMPARE((first.degreesFromUp ? QString::number(*first.degreesFromUp) : QStringLiteral("none")) + u' '
                 + QString::number(first.metresPerSecond),
             arrow);
}

void tst_Meteogram::cloudBands()
{
    const QList<std::optional<double>> cover{0, 5, 50, 45, 100, std::nullopt, 100};
    const auto hours = pragueHours("2024-07-01 06:00", 7, [&](ForecastHour &hour, int i) {
        hour.cloudCoverPercent = cover[i];
    });
    QStringList read;
    for (const auto &band : layOutMeteogram(hours, kJulyMorning).clouds) {
        read << fraction(band.left * 48) + u'-' + fraction(band.right * 48) + u' ' + QString::number(band.oktas) + u' '
                + QString::fromUtf8(band.word.data(), qsizetype(band.word.size()));
    }
    // Half an hour either side of each hour, cut at the chart's start; a gap stays a gap.
    QCOMPARE(read, (QStringList{"0.0000-1.5000 0 jasno", "1.5000-3.5000 4 polojasno", "3.5000-4.5000 8 zataženo",
                                "5.5000-6.5000 8 zataženo"}));
}

void tst_Meteogram::anOldForecastCoversNothing()
{
    const auto hours = pragueHours("2024-06-25 00:00", 72, [](ForecastHour &hour, int) {
        hour.temperatureCelsius = 20;
        hour.precipitationMillimetres = 1;
    });
    const Meteogram chart = layOutMeteogram(hours, kJulyMorning);
    QVERIFY(!chart.coversNow());
    QVERIFY(!chart.temperature);
    QVERIFY(chart.precipitation.bars.empty());
    QVERIFY(chart.days.empty());
    QVERIFY(layOutMeteogram(hours, utc("2024-06-26 10:00")).coversNow());
}

QTEST_GUILESS_MAIN(tst_Meteogram)
#include "tst_meteogram.moc"
