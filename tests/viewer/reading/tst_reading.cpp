#include "viewer/reading/Reading.h"

#include <QTest>
#include <QTimeZone>

// What the history keeps of a record.
class tst_Reading : public QObject
{
    Q_OBJECT
private slots:
    void ofRecord_data();
    void ofRecord();
};

void tst_Reading::ofRecord_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("station");
    QTest::addColumn<std::optional<double>>("temperature");
    QTest::addColumn<std::optional<int>>("windDirection");
    QTest::addColumn<std::optional<double>>("windSpeed");
    QTest::addColumn<QString>("cloudiness");
    using Measured = std::optional<double>;
    using Degrees = std::optional<int>;
    QTest::newRow("whole numbers") << "Kopec|270|3||oblačno|-3||L|V|http://x/" << "Kopec" << Measured(-3)
                                   << Degrees(270) << Measured(3) << "oblačno";
    QTest::newRow("decimals with a point or a comma")
        << "Kopec|90|2,5||jasno|-0.4" << "Kopec" << Measured(-0.4) << Degrees(90) << Measured(2.5) << "jasno";
    QTest::newRow("hexadecimal direction") << "Kopec|$5A|1||mlha|4" << "Kopec" << Measured(4) << Degrees(90)
                                           << Measured(1) << "mlha";
    QTest::newRow("a decimal direction is left out")
        << "Kopec|90.5|1||mlha|4" << "Kopec" << Measured(4) << Degrees() << Measured(1) << "mlha";
    QTest::newRow("letters where numbers belong are left out")
        << "Kopec|SZ|slabý||zataženo|N/A" << "Kopec" << Measured() << Degrees() << Measured() << "zataženo";
    QTest::newRow("a short record") << "Krátký" << "Krátký" << Measured() << Degrees() << Measured() << "";
}

void tst_Reading::ofRecord()
{
    QFETCH(QString, record);
    QFETCH(QString, station);
    QFETCH(std::optional<double>, temperature);
    QFETCH(std::optional<int>, windDirection);
    QFETCH(std::optional<double>, windSpeed);
    QFETCH(QString, cloudiness);
    const QDateTime at(QDate(2026, 12, 16), QTime(10, 0), QTimeZone::utc());
    const Reading reading = readingOfRecord(record, at);
    QCOMPARE(reading.at, at);
    QCOMPARE(reading.station, station);
    QCOMPARE(reading.temperature, temperature);
    QCOMPARE(reading.windDirection, windDirection);
    QCOMPARE(reading.windSpeed, windSpeed);
    QCOMPARE(reading.cloudiness, cloudiness);
}

QTEST_APPLESS_MAIN(tst_Reading)
#include "tst_reading.moc"
