#include "viewer/reading/RepeatedReading.h"

#include <QTest>
#include <QTimeZone>

Q_DECLARE_METATYPE(Reading)
Q_DECLARE_METATYPE(std::optional<Reading>)

// When a reading only repeats the one last kept for its station.
class tst_RepeatedReading : public QObject
{
    Q_OBJECT
private slots:
    void repeats_data();
    void repeats();
};

namespace {

const QDateTime kKeptAt(QDate(2026, 12, 16), QTime(10, 0), QTimeZone::utc());

Reading kopec(qint64 secondsAfter, std::optional<double> temperature = -3.0)
{
    return {kKeptAt.addSecs(secondsAfter), QStringLiteral("Kopec"), temperature, 270, 3.0, QStringLiteral("oblačno")};
}

} // namespace

void tst_RepeatedReading::repeats_data()
{
    QTest::addColumn<Reading>("reading");
    QTest::addColumn<std::optional<Reading>>("lastKept");
    QTest::addColumn<std::optional<qint64>>("periodSeconds");
    QTest::addColumn<bool>("repeats");
    using Period = std::optional<qint64>;
    using Kept = std::optional<Reading>;
    const Kept kept = kopec(0);
    QTest::newRow("nothing kept yet") << kopec(0) << Kept() << Period(1800) << false;
    QTest::newRow("the same at once, as at start") << kopec(0) << kept << Period(1800) << true;
    QTest::newRow("the same within the period") << kopec(1799) << kept << Period(1800) << true;
    QTest::newRow("the same a whole period later") << kopec(1800) << kept << Period(1800) << false;
    QTest::newRow("another temperature at once") << kopec(1, 4.0) << kept << Period(1800) << false;
    QTest::newRow("a temperature that went missing") << kopec(1, std::nullopt) << kept << Period(1800) << false;
    Reading otherStation = kopec(1);
    otherStation.station = QStringLiteral("Údolí");
    QTest::newRow("another station") << otherStation << kept << Period(1800) << false;
    Reading otherSky = kopec(1);
    otherSky.cloudiness = QStringLiteral("jasno");
    QTest::newRow("another sky") << otherSky << kept << Period(1800) << false;
    Reading otherWind = kopec(1);
    otherWind.windSpeed = 4.0;
    QTest::newRow("another wind speed") << otherWind << kept << Period(1800) << false;
    otherWind = kopec(1);
    otherWind.windDirection = 90;
    QTest::newRow("another wind direction") << otherWind << kept << Period(1800) << false;
    QTest::newRow("updates off: the same within an hour") << kopec(3599) << kept << Period() << true;
    QTest::newRow("updates off: the same an hour later") << kopec(3600) << kept << Period() << false;
    QTest::newRow("the clock went back") << kopec(-5) << kept << Period(1800) << false;
}

void tst_RepeatedReading::repeats()
{
    QFETCH(Reading, reading);
    QFETCH(std::optional<Reading>, lastKept);
    QFETCH(std::optional<qint64>, periodSeconds);
    QFETCH(bool, repeats);
    QCOMPARE(repeatsLastKept(reading, lastKept, periodSeconds), repeats);
}

QTEST_GUILESS_MAIN(tst_RepeatedReading)
#include "tst_repeatedreading.moc"
