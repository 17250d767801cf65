#include "core/weather/ClientrawTxt.h"
#include "core/weather/RealtimeTxt.h"

#include "WeatherTestSupport.h"

#include <QTest>

namespace {

// A realtime.txt line: the values the reader takes at their places (from 1),
// the rest plausible.
QByteArray realtimeLine(const QByteArray &celsius, const QByteArray &speed, const QByteArray &bearing,
                        const QByteArray &windUnit, const QByteArray &temperatureUnit)
{
    QList<QByteArray> values = {"15/01/24",      "13:45:02", celsius, "78",     "-5.6", speed, "4.0",
                                bearing,         "0.0",      "0.0",   "1021.4", "WSW",  "2",   windUnit,
                                temperatureUnit, "hPa",      "mm",    "41.6",   "+0.3"};
    return values.join(' ') + '\n';
}

// A clientraw.txt line with wind, direction, temperature and name at 1, 3, 4 and 32.
QByteArray clientrawLine(const QByteArray &knots, const QByteArray &direction, const QByteArray &celsius,
                         const QByteArray &name)
{
    QList<QByteArray> values(40, "0.0");
    values[0] = "12345";
    values[1] = knots;
    values[3] = direction;
    values[4] = celsius;
    values[32] = name;
    return values.join(' ');
}

} // namespace

class tst_WeatherStationFiles : public QObject
{
    Q_OBJECT

private slots:
    void readsRealtime_data();
    void readsRealtime();
    void readsClientraw_data();
    void readsClientraw();
};

void tst_WeatherStationFiles::readsRealtime_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("recognised");
    QTest::addColumn<QString>("celsius");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("bearing");

    QTest::newRow("file in m/s and °C") << QByteArray::fromStdString(fixture("stationfiles/realtime.txt")) << true
                                        << "-2.40"
                                        << "3.10"
                                        << "247.00";
    QTest::newRow("file in mph and °F, decimal commas")
        << QByteArray::fromStdString(fixture("stationfiles/realtime-mph-fahrenheit.txt")) << true << "-2.11"
        << "3.13"
        << "90.00";
    QTest::newRow("km/h") << realtimeLine("12.0", "36", "180", "km/h", "C") << true << "12.00"
                          << "10.00"
                          << "180.00";
    QTest::newRow("knots") << realtimeLine("12.0", "10", "180", "kts", "C") << true << "12.00"
                           << "5.14"
                           << "180.00";
    QTest::newRow("bearing 0 is calm") << realtimeLine("3.0", "0.0", "0", "m/s", "C") << true << "3.00"
                                       << "0.00"
                                       << "none";
    QTest::newRow("bearing 360 is north") << realtimeLine("3.0", "2.0", "360", "m/s", "C") << true << "3.00"
                                          << "2.00"
                                          << "360.00";
    QTest::newRow("NULL values") << realtimeLine("NULL", "NULL", "NULL", "m/s", "C") << true << "none"
                                 << "none"
                                 << "none";
    QTest::newRow("an unknown wind unit") << realtimeLine("3.0", "2.0", "90", "bft", "C") << false << "3.00"
                                          << "none"
                                          << "90.00";
    QTest::newRow("an unknown temperature unit") << realtimeLine("270", "2.0", "90", "m/s", "K") << false << "none"
                                                 << "2.00"
                                                 << "90.00";
    QTest::newRow("cut off before the units")
        << realtimeLine("3.0", "2.0", "90", "m/s", "C").left(40) << false << "none"
        << "none"
        << "90.00";
    QTest::newRow("letters for numbers") << realtimeLine("warm", "2,0,1", "W", "m/s", "C") << true << "none"
                                         << "none"
                                         << "none";
    QTest::newRow("a second line is not realtime.txt") << realtimeLine("3.0", "2.0", "90", "m/s", "C") + "x\n"
                                                       << false << "3.00"
                                                       << "2.00"
                                                       << "90.00";
}

void tst_WeatherStationFiles::readsRealtime()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, recognised);
    QFETCH(QString, celsius);
    QFETCH(QString, speed);
    QFETCH(QString, bearing);

    QCOMPARE(core::weather::isRealtimeTxt(text.toStdString()), recognised);
    const auto read = core::weather::readRealtimeTxt(text.toStdString());
    QCOMPARE(shown(read.temperatureCelsius), celsius);
    QCOMPARE(shown(read.windSpeedMetresPerSecond), speed);
    QCOMPARE(shown(read.windBearingDegrees), bearing);
    QCOMPARE(shown(read.stationName), "none");
    QCOMPARE(shown(read.cloudOktas), "none");
}

void tst_WeatherStationFiles::readsClientraw_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("celsius");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("bearing");

    QTest::newRow("file") << QByteArray::fromStdString(fixture("stationfiles/clientraw.txt")) << "Horni Becva"
                          << "-3.60"
                          << "2.98"
                          << "292.00";
    QTest::newRow("missing values") << clientrawLine("-", "-", "-", "Lysa_hora-9:05:07") << "Lysa hora"
                                    << "none"
                                    << "none"
                                    << "none";
    QTest::newRow("a name without the time")
        << clientrawLine("2", "90", "1.5", "Stanice_Na_Kopci") << "Stanice Na Kopci"
        << "1.50"
        << "1.03"
        << "90.00";
    QTest::newRow("a dash that is no time stays")
        << clientrawLine("2", "90", "1.5", "Frenstat-Horecky") << "Frenstat-Horecky"
        << "1.50"
        << "1.03"
        << "90.00";
    QTest::newRow("no name") << clientrawLine("2", "90", "1.5", "-") << "none"
                             << "1.50"
                             << "1.03"
                             << "90.00";
    QTest::newRow("cut off before the name") << clientrawLine("2", "90", "1.5", "X").left(30) << "none"
                                             << "1.50"
                                             << "1.03"
                                             << "90.00";
    QTest::newRow("direction off the compass") << clientrawLine("2", "400", "1.5", "X") << "X"
                                               << "1.50"
                                               << "1.03"
                                               << "none";
    QTest::newRow("not the literal") << clientrawLine("2", "90", "1.5", "X").replace("12345", "12346") << "none"
                                     << "none"
                                     << "none"
                                     << "none";
}

void tst_WeatherStationFiles::readsClientraw()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, name);
    QFETCH(QString, celsius);
    QFETCH(QString, speed);
    QFETCH(QString, bearing);

    const auto read = core::weather::readClientrawTxt(text.toStdString());
    QCOMPARE(shown(read.stationName), name);
    QCOMPARE(shown(read.temperatureCelsius), celsius);
    QCOMPARE(shown(read.windSpeedMetresPerSecond), speed);
    QCOMPARE(shown(read.windBearingDegrees), bearing);
    QCOMPARE(core::weather::isClientrawTxt(text.toStdString()), text.startsWith("12345 "));
}

QTEST_APPLESS_MAIN(tst_WeatherStationFiles)
#include "tst_weatherstationfiles.moc"
