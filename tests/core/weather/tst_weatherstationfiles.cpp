/*
 * Checks the readers of two one-line station files, realtime.txt and clientraw.txt, against
 * fixture files and lines built in memory. Each test slot takes its rows from a data slot, hands
 * the raw bytes to the reader and compares the values it returns as texts, with "none" for a
 * missing one. The two line builders fill the fields a row does not care about, so a row names
 * just what it changes. Expected observation times are in UTC and hold only while the process runs
 * in Prague's zone.
 */
#include "core/weather/ClientrawTxt.h"
#include "core/weather/RealtimeTxt.h"
#include "core/weather/SourceSignature.h"

#include "WeatherTestSupport.h"

#include <QTest>

namespace {

// The fixtures were measured on 2024-01-15; the computer's zone is Prague's.
const auto kReadAt = isoUtc("2024-01-15T13:00:00Z");

// A realtime.txt line: the values the reader takes at their places (from 1),
// the rest plausible.
QByteArray realtimeLine(const QByteArray &celsius, const QByteArray &speed, const QByteArray &bearing,
                        const QByteArray &windUnit, const QByteArray &temperatureUnit, const QByteArray &gusts = "6.2",
                        const QByteArray &date = "15/01/24", const QByteArray &time = "13:45:02")
{
    // The reader goes by position, so the order here matters: speed is the 6th value, bearing the
    // 8th, the wind and temperature units the 14th and 15th, and gusts the 41st. Inserting or
    // dropping a value would shift everything after it.
    QList<QByteArray> values = {
        date,     time,    celsius, "78",     "-5.6",          speed,   "4.0",    bearing, "0.0",  "0.0",
        "1021.4", "WSW",   "2",     windUnit, temperatureUnit, "hPa",   "mm",     "41.6",  "+0.3", "12.4",
        "12.4",   "0.0",   "18.2",  "42",     "-5.9",          "-0.8",  "-0.5",   "10:02", "-6.1", "06:40",
        "7.6",    "11:55", "10.3",  "11:52",  "1022.1",        "00:04", "1020.8", "12:58", "-",    "-",
        gusts,    "-2.4",  "-2.4"};
    // The newline closes the line, so text that a row appends after it starts a second one.
    return values.join(' ') + '\n';
}

// A clientraw.txt line with wind, gusts, direction, temperature, name, day
// and month at 1, 2, 3, 4, 32, 35 and 36, the time at 29 to 31.
QByteArray clientrawLine(const QByteArray &knots, const QByteArray &direction, const QByteArray &celsius,
                         const QByteArray &name, const QByteArray &gusts = "3.0",
                         const QList<QByteArray> &dayMonth = {"15", "1"})
{
    // Forty fields keep the highest index set below, 36, in range, and "0.0" leaves every
    // untouched field a valid number.
    QList<QByteArray> values(40, "0.0");
    // The reader wants this literal first. A row that alters it expects no values at all, not even
    // the wind and temperature that are still in place.
    values[0] = "12345";
    values[1] = knots;
    values[2] = gusts;
    values[3] = direction;
    values[4] = celsius;
    // Fields 29 to 31 make 14:05:07 local time, so rows expect 13:05:07 UTC in Prague's winter and
    // 12:05:07 in its summer.
    values[29] = "14";
    values[30] = "05";
    values[31] = "07";
    // Fields are separated by spaces, so a name with a space in it would shift the day and month;
    // the rows write underscores instead.
    values[32] = name;
    // value() returns an empty array for an index past the end, so a list that is too short gives
    // an empty field instead of an assertion.
    values[35] = dayMonth.value(0);
    values[36] = dayMonth.value(1);
    return values.join(' ');
}

} // namespace

// Qt Test pairs the slots by name: it runs the slot ending in _data first, then calls its partner
// once for each row. Renaming one of a pair without the other leaves the test without its data.
class tst_WeatherStationFiles : public QObject
{
    Q_OBJECT

private slots:
    void readsRealtime_data();
    void readsRealtime();
    void realtimeTimeIsTheComputersLocalTime_data();
    void realtimeTimeIsTheComputersLocalTime();
    void readsClientraw_data();
    void readsClientraw();
    void clientrawTimeTakesTheLatestFittingYear_data();
    void clientrawTimeTakesTheLatestFittingYear();
};

void tst_WeatherStationFiles::readsRealtime_data()
{
    // QFETCH finds a column by this name and type, so both must match the test. Qt Test stores a
    // bare string literal as a QString, which is why byte columns are given QByteArray values.
    QTest::addColumn<QByteArray>("text");
    // Kept apart from the values because the two answers can differ: some rows below are not
    // recognised and still yield a temperature or a bearing.
    QTest::addColumn<bool>("recognised");
    QTest::addColumn<QString>("celsius");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("bearing");
    QTest::addColumn<QString>("gusts");

    QTest::newRow("file in m/s and °C") << QByteArray::fromStdString(fixture("stationfiles/realtime.txt")) << true
                                        << "-2.40"
                                        << "3.10"
                                        << "247.00"
                                        << "6.20";
    // Recognition does not need the 41st value: the line stops before it, and only the gusts are
    // missing.
    QTest::newRow("file in mph and °F, decimal commas, ending before the gusts")
        << QByteArray::fromStdString(fixture("stationfiles/realtime-mph-fahrenheit.txt")) << true << "-2.11"
        << "3.13"
        << "90.00"
        << "none";
    // Gusts have no unit of their own and are converted like the speed: 54 / 3.6 = 15.00 and 10 /
    // 3.6 = 2.78.
    QTest::newRow("gusts in the file's unit") << realtimeLine("3.0", "10", "90", "km/h", "C", "54") << true << "3.00"
                                              << "2.78"
                                              << "90.00"
                                              << "15.00";
    QTest::newRow("no gusts") << realtimeLine("3.0", "2.0", "90", "m/s", "C", "NULL") << true << "3.00"
                              << "2.00"
                              << "90.00"
                              << "none";
    // The gusts are the builder's default: 6.2 / 3.6 = 1.72.
    QTest::newRow("km/h") << realtimeLine("12.0", "36", "180", "km/h", "C") << true << "12.00"
                          << "10.00"
                          << "180.00"
                          << "1.72";
    // A knot is 0.5144 m/s, so 10 becomes 5.14 and the default gusts of 6.2 become 3.19.
    QTest::newRow("knots") << realtimeLine("12.0", "10", "180", "kts", "C") << true << "12.00"
                           << "5.14"
                           << "180.00"
                           << "3.19";
    // A bearing of 0 means no direction here, while 360 in the next row is kept as it is. Folding
    // 360 into 0 would turn a north wind into a calm one.
    QTest::newRow("bearing 0 is calm") << realtimeLine("3.0", "0.0", "0", "m/s", "C") << true << "3.00"
                                       << "0.00"
                                       << "none"
                                       << "6.20";
    QTest::newRow("bearing 360 is north") << realtimeLine("3.0", "2.0", "360", "m/s", "C") << true << "3.00"
                                          << "2.00"
                                          << "360.00"
                                          << "6.20";
    // Recognition rests on the units and the shape of the line, not on the measured values, so a
    // station without readings still counts.
    QTest::newRow("NULL values") << realtimeLine("NULL", "NULL", "NULL", "m/s", "C") << true << "none"
                                 << "none"
                                 << "none"
                                 << "6.20";
    // Speed and gusts cannot be converted without a known unit, so both are dropped. Temperature
    // and bearing do not depend on it and stay.
    QTest::newRow("an unknown wind unit") << realtimeLine("3.0", "2.0", "90", "bft", "C") << false << "3.00"
                                          << "none"
                                          << "90.00"
                                          << "none";
    // The mirror case: 270 must not pass as degrees Celsius, and the wind values are unaffected.
    QTest::newRow("an unknown temperature unit") << realtimeLine("270", "2.0", "90", "m/s", "K") << false << "none"
                                                 << "2.00"
                                                 << "90.00"
                                                 << "6.20";
    // Forty characters end exactly after "90", the 8th value. The bearing needs no unit and
    // survives; temperature and speed are in the text too, but their units are cut off.
    QTest::newRow("cut off before the units")
        << realtimeLine("3.0", "2.0", "90", "m/s", "C").left(40) << false << "none"
        << "none"
        << "90.00"
        << "none";
    // A single comma can be a decimal comma, as in the mph fixture, but "2,0,1" has two and is no
    // number. The line is still recognised.
    QTest::newRow("letters for numbers") << realtimeLine("warm", "2,0,1", "W", "m/s", "C") << true << "none"
                                         << "none"
                                         << "none"
                                         << "6.20";
    // The extra line only costs the recognition; the reader still takes its values from the first
    // line.
    QTest::newRow("a second line is not realtime.txt") << realtimeLine("3.0", "2.0", "90", "m/s", "C") + "x\n"
                                                       << false << "3.00"
                                                       << "2.00"
                                                       << "90.00"
                                                       << "6.20";
}

// Asks for recognition and for the values separately on the same text, since reading does not
// require that the text was recognised.
void tst_WeatherStationFiles::readsRealtime()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, recognised);
    QFETCH(QString, celsius);
    QFETCH(QString, speed);
    QFETCH(QString, bearing);
    QFETCH(QString, gusts);

    QCOMPARE(core::weather::isRealtimeTxt(text.toStdString()), recognised);
    const auto read = core::weather::readRealtimeTxt(text.toStdString());
    QCOMPARE(shown(read.temperatureCelsius), celsius);
    QCOMPARE(shown(read.windSpeedMetresPerSecond), speed);
    QCOMPARE(shown(read.windBearingDegrees), bearing);
    QCOMPARE(shown(read.gustsMetresPerSecond), gusts);
    // No row gets a name or a cloud cover out of realtime.txt, so both must stay empty rather than
    // hold a default.
    QCOMPARE(shown(read.stationName), "none");
    QCOMPARE(shown(read.cloudOktas), "none");
}

void tst_WeatherStationFiles::realtimeTimeIsTheComputersLocalTime_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<QString>("observedAt");

    // The tests run in Prague's zone: an hour ahead of UTC in winter, two in summer.
    QTest::newRow("winter") << QByteArray("15/01/24") << QByteArray("13:45:02") << "2024-01-15T12:45:02+00:00";
    QTest::newRow("summer") << QByteArray("15/07/24") << QByteArray("13:45:02") << "2024-07-15T11:45:02+00:00";
    // Taking off the hour moves the moment back over both the day and the year.
    QTest::newRow("just after midnight") << QByteArray("01/01/25") << QByteArray("00:30:00")
                                         << "2024-12-31T23:30:00+00:00";
    QTest::newRow("dashes") << QByteArray("15-01-24") << QByteArray("13:45:02") << "2024-01-15T12:45:02+00:00";
    // Missing seconds count as zero.
    QTest::newRow("dots, no seconds") << QByteArray("15.01.24") << QByteArray("13:45") << "2024-01-15T12:45:00+00:00";
    // Both separators of the date must be the same; each of the two is accepted when used alone.
    QTest::newRow("mixed separators") << QByteArray("15/01.24") << QByteArray("13:45:02") << "none";
    QTest::newRow("February 30th") << QByteArray("30/02/24") << QByteArray("13:45:02") << "none";
    // 24:00:00 is refused, not rolled over to midnight of the next day.
    QTest::newRow("hour 24") << QByteArray("15/01/24") << QByteArray("24:00:00") << "none";
    QTest::newRow("a four-digit year") << QByteArray("15/01/2024") << QByteArray("13:45:02") << "none";
}

// Requires recognition even for the rows with an unreadable date or time: such a line loses its
// observation time, not its standing as realtime.txt.
void tst_WeatherStationFiles::realtimeTimeIsTheComputersLocalTime()
{
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, time);
    QFETCH(QString, observedAt);

    const auto line = realtimeLine("3.0", "2.0", "90", "m/s", "C", "4.0", date, time);
    QVERIFY(core::weather::isRealtimeTxt(line.toStdString()));
    QCOMPARE(shown(core::weather::readRealtimeTxt(line.toStdString()).observedAt), observedAt);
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
    // Underscores become spaces, and the time after the last dash is cut off together with its PM.
    // The speed is in knots: 2 × 0.5144 = 1.03.
    QTest::newRow("a name with a 12-hour time")
        << clientrawLine("2", "90", "1.5", "Stanice_Na_Kopci-12:51:21_PM") << "Stanice Na Kopci"
        << "1.50"
        << "1.03"
        << "90.00";
    // The hour may have one digit, and the case of "am" makes no difference.
    QTest::newRow("a morning time in small letters") << clientrawLine("2", "90", "1.5", "Kopec-0:15:58_am") << "Kopec"
                                                     << "1.50"
                                                     << "1.03"
                                                     << "90.00";
    // Only the last dash, the one before the time, is cut; the dash inside the name stays.
    QTest::newRow("a name with a dash and a time")
        << clientrawLine("2", "90", "1.5", "Frenstat-Horecky-14:05:07") << "Frenstat-Horecky"
        << "1.50"
        << "1.03"
        << "90.00";
    // A lone "-" stands for a missing number and must not be read as zero.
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
    // A name of just "-" counts as missing too.
    QTest::newRow("no name") << clientrawLine("2", "90", "1.5", "-") << "none"
                             << "1.50"
                             << "1.03"
                             << "90.00";
    // Thirty characters hold the first eight fields. Wind and temperature lie in them and are
    // read, though the name at 32 is gone.
    QTest::newRow("cut off before the name") << clientrawLine("2", "90", "1.5", "X").left(30) << "none"
                                             << "1.50"
                                             << "1.03"
                                             << "90.00";
    // 400 is dropped, not wrapped to 40, and the speed is kept without a direction.
    QTest::newRow("direction off the compass") << clientrawLine("2", "400", "1.5", "X") << "X"
                                               << "1.50"
                                               << "1.03"
                                               << "none";
    QTest::newRow("not the literal") << clientrawLine("2", "90", "1.5", "X").replace("12345", "12346") << "none"
                                     << "none"
                                     << "none"
                                     << "none";
}

// The fixed reading time only serves the choice of the year, which this test does not compare.
void tst_WeatherStationFiles::readsClientraw()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, name);
    QFETCH(QString, celsius);
    QFETCH(QString, speed);
    QFETCH(QString, bearing);

    const auto read = core::weather::readClientrawTxt(text.toStdString(), kReadAt);
    QCOMPARE(shown(read.stationName), name);
    QCOMPARE(shown(read.temperatureCelsius), celsius);
    QCOMPARE(shown(read.windSpeedMetresPerSecond), speed);
    QCOMPARE(shown(read.windBearingDegrees), bearing);
    // Recognition needs the literal and the space after it, and nothing more: the line cut to 30
    // characters is recognised too.
    QCOMPARE(core::weather::isClientrawTxt(text.toStdString()), text.startsWith("12345 "));
}

// The file gives a day and a month but no year. The reader takes the latest year in which that
// date exists and lies no more than about a day after "now".
void tst_WeatherStationFiles::clientrawTimeTakesTheLatestFittingYear_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("now");
    QTest::addColumn<QString>("observedAt");
    QTest::addColumn<QString>("gusts");

    QTest::newRow("the file, Prague's winter time") << QByteArray::fromStdString(fixture("stationfiles/clientraw.txt"))
                                                    << QByteArray("2024-01-15T13:10:00Z") << "2024-01-15T13:05:07+00:00"
                                                    << "4.99";
    QTest::newRow("summer time") << clientrawLine("2", "90", "1.5", "X", "3.0", {"15", "7"})
                                 << QByteArray("2024-07-15T13:00:00Z") << "2024-07-15T12:05:07+00:00"
                                 << "1.54";
    // In 2025 this date would be almost a year ahead, so the year before is taken.
    QTest::newRow("New Year's Eve read on New Year's Day")
        << clientrawLine("2", "90", "1.5", "X", "3.0", {"31", "12"}) << QByteArray("2025-01-01T08:00:00Z")
        << "2024-12-31T13:05:07+00:00"
        << "1.54";
    // The moment is 23 h 55 min 7 s after "now". The allowance keeps a station whose clock runs
    // ahead from being dated a year back.
    QTest::newRow("up to a day ahead") << clientrawLine("2", "90", "1.5", "X", "3.0", {"16", "1"})
                                       << QByteArray("2024-01-15T13:10:00Z") << "2024-01-16T13:05:07+00:00"
                                       << "1.54";
    // Two days and five minutes ahead is too much, so the date falls back to 2023.
    QTest::newRow("further ahead is the year before")
        << clientrawLine("2", "90", "1.5", "X", "3.0", {"17", "1"}) << QByteArray("2024-01-15T13:00:00Z")
        << "2023-01-17T13:05:07+00:00"
        << "1.54";
    // 2027, 2026 and 2025 have no such day, so the search must reach back further than one year.
    QTest::newRow("the 29th of February of the last leap year")
        << clientrawLine("2", "90", "1.5", "X", "3.0", {"29", "2"}) << QByteArray("2027-03-01T00:00:00Z")
        << "2024-02-29T13:05:07+00:00"
        << "1.54";
    // An impossible date leaves the time empty, and the gusts are still read: 3.0 knots are 1.54
    // m/s.
    QTest::newRow("month 13") << clientrawLine("2", "90", "1.5", "X", "3.0", {"1", "13"})
                              << QByteArray("2024-01-15T13:00:00Z") << "none"
                              << "1.54";
    QTest::newRow("no day and month") << clientrawLine("2", "90", "1.5", "X", "-", {"-", "-"})
                                      << QByteArray("2024-01-15T13:00:00Z") << "none"
                                      << "none";
}

void tst_WeatherStationFiles::clientrawTimeTakesTheLatestFittingYear()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, now);
    QFETCH(QString, observedAt);
    QFETCH(QString, gusts);

    // "Now" is passed in, so the chosen year does not depend on the day the test runs.
    const auto read = core::weather::readClientrawTxt(text.toStdString(), isoUtc(now.constData()));
    QCOMPARE(shown(read.observedAt), observedAt);
    QCOMPARE(shown(read.gustsMetresPerSecond), gusts);
}

// These tests need no application object or event loop, so this main creates none. The moc file
// below is included because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(tst_WeatherStationFiles)
#include "tst_weatherstationfiles.moc"
