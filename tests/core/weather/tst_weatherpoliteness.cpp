#include "core/weather/Politeness.h"

#include <QTest>

using core::weather::BodyKind;
using namespace std::chrono;

Q_DECLARE_METATYPE(BodyKind)

class tst_WeatherPoliteness : public QObject
{
    Q_OBJECT

private slots:
    void periodicFetchesKeepWithinTheTerms_data();
    void periodicFetchesKeepWithinTheTerms();
};

void tst_WeatherPoliteness::periodicFetchesKeepWithinTheTerms_data()
{
    QTest::addColumn<BodyKind>("kind");
    QTest::addColumn<int>("intervalMinutes");

    // No faster than the data changes: a fetch in between brings nothing new;
    // no slower either, or a kept answer would hide the source's new values.
    QTest::newRow("METAR file") << BodyKind::MetarFile << 30;
    QTest::newRow("METAR report") << BodyKind::MetarReport << 30;
    QTest::newRow("forecast") << BodyKind::ForecastJson << 15;
    QTest::newRow("ten-minute values") << BodyKind::TenMinuteJson << 10;
    QTest::newRow("station list") << BodyKind::StationListJson << 24 * 60;
    QTest::newRow("realtime.txt") << BodyKind::RealtimeTxt << 1;
    QTest::newRow("clientraw.txt") << BodyKind::ClientrawTxt << 1;
    QTest::newRow("warnings") << BodyKind::WarningsXml << 5;
}

void tst_WeatherPoliteness::periodicFetchesKeepWithinTheTerms()
{
    QFETCH(BodyKind, kind);
    QFETCH(int, intervalMinutes);

    const auto politeness = core::weather::politenessFor(kind);
    QCOMPARE(politeness.shortestInterval, minutes(intervalMinutes));
    QVERIFY(!politeness.why.empty());
    // A user with ten stations of this source, each fetched as often as
    // allowed, stays within the daily limit.
    if (politeness.mostCallsPerDay)
        QVERIFY(10 * (hours(24) / politeness.shortestInterval) <= *politeness.mostCallsPerDay);
}

QTEST_APPLESS_MAIN(tst_WeatherPoliteness)
#include "tst_weatherpoliteness.moc"
