#include "core/weather/Metar.h"

#include "WeatherTestSupport.h"

#include <QTest>

using core::weather::readMetar;

class tst_WeatherMetar : public QObject
{
    Q_OBJECT

private slots:
    void readsReport_data();
    void readsReport();
    void stationFiles_data();
    void stationFiles();
    void tellsFilesAndReportsFromOtherText_data();
    void tellsFilesAndReportsFromOtherText();
};

void tst_WeatherMetar::readsReport_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QString>("celsius");
    QTest::addColumn<QString>("speed"); // m/s
    QTest::addColumn<QString>("bearing"); // degrees, where from
    QTest::addColumn<QString>("oktas");

    QTest::newRow("knots, minus temperature") << QByteArray("LKPR 151230Z 24012KT 9999 FEW030 M05/M07 Q1025") << "-5.00"
                                              << "6.17"
                                              << "240.00"
                                              << "2";
    QTest::newRow("calm") << QByteArray("LKTB 151200Z 00000KT CAVOK 01/M03 Q1030") << "1.00"
                          << "0.00"
                          << "none"
                          << "0";
    QTest::newRow("variable: speed but no bearing")
        << QByteArray("LKMT 151200Z VRB02KT 9999 BKN012 05/01 Q1019") << "5.00"
        << "1.03"
        << "none"
        << "6";
    QTest::newRow("gusts and a varying direction")
        << QByteArray("LKKV 151200Z 27015G28KT 240V300 4000 -SN OVC015 M03/M04") << "-3.00"
        << "7.72"
        << "270.00"
        << "8";
    QTest::newRow("metres per second") << QByteArray("UUEE 151200Z 18004MPS 9999 SCT020 M12/M15 Q1031") << "-12.00"
                                       << "4.00"
                                       << "180.00"
                                       << "4";
    QTest::newRow("kilometres per hour") << QByteArray("ZZZZ 151200Z 09036KMH 9999 SKC 20/10") << "20.00"
                                         << "10.00"
                                         << "90.00"
                                         << "0";
    QTest::newRow("north is 360") << QByteArray("LKPR 151200Z 36010KT 9999 NSC 03/M01") << "3.00"
                                  << "5.14"
                                  << "360.00"
                                  << "0";
    QTest::newRow("M00 is zero") << QByteArray("LKPR 151200Z 24005KT 9999 FEW030 M00/M02 Q1020") << "0.00"
                                 << "2.57"
                                 << "240.00"
                                 << "2";
    QTest::newRow("missing temperature") << QByteArray("LKPD 151200Z AUTO 31006KT 9999 NCD ///// Q1022") << "none"
                                         << "3.09"
                                         << "310.00"
                                         << "0";
    QTest::newRow("missing dew point only") << QByteArray("LKPR 151200Z 24005KT 9999 SCT030 12/// Q1020") << "12.00"
                                            << "2.57"
                                            << "240.00"
                                            << "4";
    QTest::newRow("missing wind") << QByteArray("LKPR 151200Z /////KT 9999 OVC030 02/01") << "2.00"
                                  << "none"
                                  << "none"
                                  << "8";
    QTest::newRow("vertical visibility is overcast")
        << QByteArray("LKMT 150600Z 00000KT 0150 FG VV001 M01/M01") << "-1.00"
        << "0.00"
        << "none"
        << "8";
    QTest::newRow("the highest cover of all layers")
        << QByteArray("LKPR 151200Z 24005KT 9999 FEW005 OVC020 SCT100 05/03") << "5.00"
        << "2.57"
        << "240.00"
        << "8";
    QTest::newRow("a layer with its cloud kind") << QByteArray("LKPR 151200Z 24005KT 9999 SCT030CB 15/10") << "15.00"
                                                 << "2.57"
                                                 << "240.00"
                                                 << "4";
    QTest::newRow("no cover after the trend")
        << QByteArray("LKPR 151200Z 24005KT 9999 FEW030 05/01 Q1020 BECMG OVC005") << "5.00"
        << "2.57"
        << "240.00"
        << "2";
    QTest::newRow("nothing after TEMPO") << QByteArray("LKPR 151200Z 24005KT 9999 FEW030 TEMPO 27030KT BKN010 M10/M12")
                                         << "none"
                                         << "2.57"
                                         << "240.00"
                                         << "2";
    QTest::newRow("nothing after the remarks")
        << QByteArray("KJFK 151251Z 31015KT 1/2SM R04R/P6000FT FG OVC002 M01/M02 A3012 RMK SCT000 20/10") << "-1.00"
        << "7.72"
        << "310.00"
        << "8";
    QTest::newRow("nothing after NOSIG") << QByteArray("LKPR 151200Z 24005KT CAVOK 05/01 Q1020 NOSIG OVC001") << "5.00"
                                         << "2.57"
                                         << "240.00"
                                         << "0";
    QTest::newRow("with its kind in front") << QByteArray("METAR LKPR 151200Z 24005KT CAVOK 05/01 Q1020") << "5.00"
                                            << "2.57"
                                            << "240.00"
                                            << "0";
    QTest::newRow("corrected special report")
        << QByteArray("SPECI COR LKPR 151215Z 24005KT CAVOK 05/01 Q1020") << "5.00"
        << "2.57"
        << "240.00"
        << "0";
    QTest::newRow("closed with =") << QByteArray("LKPR 151200Z 24005KT 9999 FEW030 05/01 Q1020= OVC001 M30/M31")
                                   << "5.00"
                                   << "2.57"
                                   << "240.00"
                                   << "2";
    QTest::newRow("no report: NIL") << QByteArray("LKPR 151200Z NIL=") << "none"
                                    << "none"
                                    << "none"
                                    << "none";
    QTest::newRow("direction off the compass") << QByteArray("LKPR 151200Z 99910KT 9999 05/01") << "5.00"
                                               << "5.14"
                                               << "none"
                                               << "none";
    QTest::newRow("cut off in the wind group") << QByteArray("LKPR 151230Z 240") << "none"
                                               << "none"
                                               << "none"
                                               << "none";
    QTest::newRow("lower case is no report") << QByteArray("lkpr 151200z 24005kt 05/01") << "none"
                                             << "none"
                                             << "none"
                                             << "none";
    QTest::newRow("day 32 is no time") << QByteArray("LKPR 321200Z 24005KT 05/01") << "none"
                                       << "none"
                                       << "none"
                                       << "none";
}

void tst_WeatherMetar::readsReport()
{
    QFETCH(QByteArray, report);
    QFETCH(QString, celsius);
    QFETCH(QString, speed);
    QFETCH(QString, bearing);
    QFETCH(QString, oktas);

    const auto read = readMetar(report.toStdString());
    QCOMPARE(shown(read.temperatureCelsius), celsius);
    QCOMPARE(shown(read.windSpeedMetresPerSecond), speed);
    QCOMPARE(shown(read.windBearingDegrees), bearing);
    QCOMPARE(shown(read.cloudOktas), oktas);
}

void tst_WeatherMetar::stationFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("celsius");
    QTest::addColumn<QString>("oktas");

    QTest::newRow("Prague") << "metar/LKPR.TXT"
                            << "LKPR"
                            << "Praha-Ruzyně"
                            << "2024-01-15 12:30"
                            << "-2.00"
                            << "4";
    QTest::newRow("Brno, CAVOK") << "metar/LKTB.TXT"
                                 << "LKTB"
                                 << "Brno-Tuřany"
                                 << "2024-01-15 12:00"
                                 << "1.00"
                                 << "0";
    QTest::newRow("Ostrava, fog and a trend") << "metar/LKMT.TXT"
                                              << "LKMT"
                                              << "Ostrava-Mošnov"
                                              << "2024-01-15 06:00"
                                              << "0.00"
                                              << "8";
    QTest::newRow("Karlovy Vary, snow") << "metar/LKKV.TXT"
                                        << "LKKV"
                                        << "Karlovy Vary"
                                        << "2024-01-15 12:00"
                                        << "-3.00"
                                        << "8";
    QTest::newRow("Pardubice, automatic") << "metar/LKPD.TXT"
                                          << "LKPD"
                                          << "Pardubice"
                                          << "2024-01-15 12:00"
                                          << "none"
                                          << "0";
    QTest::newRow("time line cut off") << "metar/truncated.TXT"
                                       << "none"
                                       << "none"
                                       << "none"
                                       << "none"
                                       << "none";
}

void tst_WeatherMetar::stationFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, time);
    QFETCH(QString, celsius);
    QFETCH(QString, oktas);

    const auto read = readMetar(fixture(file));
    QCOMPARE(shown(read.stationCode), code);
    QCOMPARE(shown(read.stationName), name);
    QCOMPARE(shown(read.observedAt), time);
    QCOMPARE(shown(read.temperatureCelsius), celsius);
    QCOMPARE(shown(read.cloudOktas), oktas);
}

void tst_WeatherMetar::tellsFilesAndReportsFromOtherText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("report");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("name");

    QTest::newRow("file") << QByteArray("2024/01/15 12:30\r\nLKPR 151230Z 24012KT CAVOK 05/01\r\n") << true << false
                          << "2024-01-15 12:30"
                          << "Praha-Ruzyně";
    QTest::newRow("bare report: the day of the month only")
        << QByteArray("LKPR 151230Z 24012KT CAVOK 05/01") << false << true << "0000-00-15 12:30"
        << "Praha-Ruzyně";
    QTest::newRow("an airport without a Czech name keeps its code")
        << QByteArray("EDDM 151220Z 24012KT CAVOK 05/01") << false << true << "0000-00-15 12:20"
        << "none";
    QTest::newRow("month 13") << QByteArray("2024/13/15 12:30\nLKPR 151230Z 24012KT CAVOK 05/01") << false << false
                              << "none"
                              << "none";
    QTest::newRow("time line without a report") << QByteArray("2024/01/15 12:30\n") << false << false << "none"
                                                << "none";
    QTest::newRow("a sentence") << QByteArray("Dnes bude hezky.") << false << false << "none"
                                << "none";
}

void tst_WeatherMetar::tellsFilesAndReportsFromOtherText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, file);
    QFETCH(bool, report);
    QFETCH(QString, time);
    QFETCH(QString, name);

    QCOMPARE(core::weather::isMetarFile(text.toStdString()), file);
    QCOMPARE(core::weather::isMetarReport(text.toStdString()), report);
    const auto read = readMetar(text.toStdString());
    QCOMPARE(shown(read.observedAt), time);
    QCOMPARE(shown(read.stationName), name);
}

QTEST_APPLESS_MAIN(tst_WeatherMetar)
#include "tst_weathermetar.moc"
