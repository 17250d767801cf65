/*
 * Checks how an observation is turned into a record, a line of text whose fields are separated by
 * a vertical bar. The rounding and the wind angle are tested on their own first, then a full and a
 * nearly empty record are compared whole. The remaining tests build a record from one or two
 * values and pick out the fields that depend on them: the station's name, the wind and the cloud
 * word.
 */
#include "core/weather/RecordBuilder.h"

#include "core/record/Record.h"
#include "core/weather/IsoTime.h"
#include "core/weather/Plausible.h"

#include <QTest>

using core::weather::Observation;

// Lets an optional number be a column of a test table, so that a row can tell a missing reading
// from a zero.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Fields are counted from 1: the station's name is 1, the wind angle 2, the wind speed 3 and the
// cloud word 5.
QString field(const std::string &record, int n)
{
    return QString::fromStdString(core::extractField(record, '|', n));
}

// The text lands in field 8 of the record and the address in field 10.
const core::weather::Attribution kAttribution{"Zdroj: ČHMÚ, CC BY 4.0, upraveno", "https://opendata.chmi.cz/"};

} // namespace

class tst_WeatherRecordBuilder : public QObject
{
    Q_OBJECT

private slots:
    void windAngleCountsFromEast_data();
    void windAngleCountsFromEast();
    void roundsHalfAwayFromZero_data();
    void roundsHalfAwayFromZero();
    void fillsEveryField();
    void leavesOutWhatTheSourceLacks();
    void namesTheStation_data();
    void namesTheStation();
    void calmOrVariableWindHasNoDirection_data();
    void calmOrVariableWindHasNoDirection();
    void cloudWordsByEighths_data();
    void cloudWordsByEighths();
};

// The angle runs against the compass, from east towards north: 90 minus the bearing, brought into
// 0 to 359. South, for example, gives 90 − 180 = −90, which becomes 270.
void tst_WeatherRecordBuilder::windAngleCountsFromEast_data()
{
    QTest::addColumn<double>("bearing");
    QTest::addColumn<int>("angle");

    QTest::newRow("from the north") << 0.0 << 90;
    QTest::newRow("from the north, as 360") << 360.0 << 90;
    QTest::newRow("from the east") << 90.0 << 0;
    QTest::newRow("from the south") << 180.0 << 270;
    QTest::newRow("from the west") << 270.0 << 180;
    QTest::newRow("from the south-west") << 225.0 << 225;
    QTest::newRow("from the north-west") << 315.0 << 135;
    // 247.4 becomes 247, and 90 − 247 = −157 wraps round to 203.
    QTest::newRow("from west-south-west, rounded first") << 247.4 << 203;
    // This row fixes the order of the steps: 22.5 rounds to 23 and 90 − 23 is 67, while rounding
    // after the subtraction would make 68 of 67.5.
    QTest::newRow("half a degree rounds away from zero") << 22.5 << 67;
}

void tst_WeatherRecordBuilder::windAngleCountsFromEast()
{
    QFETCH(double, bearing);
    QFETCH(int, angle);
    QCOMPARE(core::weather::recordAngle(bearing), angle);
}

void tst_WeatherRecordBuilder::roundsHalfAwayFromZero_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("2.5") << 2.5 << "3";
    QTest::newRow("-2.5") << -2.5 << "-3";
    QTest::newRow("2.49") << 2.49 << "2";
    // Rounding −0.4 as a floating-point number gives minus zero, which must not be printed with
    // its sign.
    QTest::newRow("-0.4 is no minus zero") << -0.4 << "0";
    QTest::newRow("minus zero itself") << -0.0 << "0";
    QTest::newRow("-0.5") << -0.5 << "-1";
    QTest::newRow("-89.6") << -89.6 << "-90";
    // Converted values land a hair beside the half their source wrote.
    QTest::newRow("32.9 °F is half a degree") << core::weather::celsiusFromFahrenheit(32.9) << "1";
    // (31.1 − 32) × 5 / 9 is −0.5 on paper, but the computed value may fall just short of it and
    // must still round to −1.
    QTest::newRow("31.1 °F is minus half a degree") << core::weather::celsiusFromFahrenheit(31.1) << "-1";
    QTest::newRow("9 km/h is 2.5 m/s") << 9 * core::weather::kMetresPerSecondPerKilometrePerHour << "3";
    // Whatever allowance is made for the converted values above, it has to be smaller than 0.0001,
    // or this would become 3.
    QTest::newRow("just under a half stays under") << 2.4999 << "2";
}

void tst_WeatherRecordBuilder::roundsHalfAwayFromZero()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(core::weather::wholeNumber(value)), text);
}

void tst_WeatherRecordBuilder::fillsEveryField()
{
    Observation read;
    read.stationName = "Cheb";
    read.stationCode = "0-20000-0-11406";
    read.temperatureCelsius = -2.6;
    read.windSpeedMetresPerSecond = 3.4;
    read.windBearingDegrees = 247.4;
    read.gustsMetresPerSecond = 8.6;
    read.cloudOktas = 5;
    read.presentWeather = "slabé sněžení";
    // The time is written with Z here and comes out in the record with +00:00.
    read.observedAt = core::weather::utcFromIsoText("2026-12-18T04:30:00Z");
    core::weather::DayForecast tomorrow;
    tomorrow.weatherCode = 71;
    tomorrow.lowestCelsius = -3.4;
    tomorrow.highestCelsius = 1.6;
    tomorrow.strongestWindMetresPerSecond = 6.8;
    tomorrow.windBearingDegrees = 315;
    read.tomorrow = tomorrow;

    // The bearing 247.4 is used twice: as the angle 203 in field 2 and as the rounded bearing 247
    // in the last field. Fields 4 and 7 stay empty even here. The forecast sentence is made from
    // tomorrow's numbers: −3.4 and 1.6 are rounded to −3 and 2, 6.8 m/s becomes a word and 315 a
    // direction. Its minus is the typographic sign, while the temperature in field 6 has a plain
    // hyphen.
    QCOMPARE(QString::fromStdString(core::weather::buildRecord(read, kAttribution, "")),
             "Cheb|203|3||oblačno|-3||Zdroj: ČHMÚ, CC BY 4.0, upraveno|Zítra bude zataženo se slabým sněžením, ráno "
             "kolem −3 °C, odpoledne kolem 2 °C, mírný vítr od severozápadu.|https://opendata.chmi.cz/"
             "|2026-12-18T04:30:00+00:00|9|slabé sněžení|247");
}

void tst_WeatherRecordBuilder::leavesOutWhatTheSourceLacks()
{
    Observation read;
    read.stationCode = "LKPD";
    read.temperatureCelsius = 4;
    // The first ten fields are written even when empty, which makes nine separators. The four
    // after them are left off when none has a value.
    QCOMPARE(QString::fromStdString(core::weather::buildRecord(read, {}, "")), "LKPD|||||4||||");
}

void tst_WeatherRecordBuilder::namesTheStation_data()
{
    // The names are kept as bytes, because a QString column could not carry the text that is not
    // valid UTF-8.
    QTest::addColumn<QByteArray>("listName");
    QTest::addColumn<QByteArray>("sourceName");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("shown");

    QTest::newRow("the user's name wins")
        << QByteArray("Letiště") << QByteArray("Praha-Ruzyně") << QByteArray("LKPR") << "Letiště";
    QTest::newRow("the source's name") << QByteArray() << QByteArray("Praha-Ruzyně") << QByteArray("LKPR")
                                       << "Praha-Ruzyně";
    QTest::newRow("the code when there is no name") << QByteArray() << QByteArray() << QByteArray("EDDM") << "EDDM";
    // The separator is dropped without a replacement, while the line feed becomes a space.
    QTest::newRow("no separator or line end from a name")
        << QByteArray() << QByteArray("Horní|Bečva\nnahoře") << QByteArray() << "HorníBečva nahoře";
    // The byte ED announces a longer UTF-8 sequence that does not follow, so each of the two
    // becomes a question mark.
    QTest::newRow("a name that is not UTF-8") << QByteArray() << QByteArray("Hor\xEDn\xED") << QByteArray() << "Hor?n?";
}

void tst_WeatherRecordBuilder::namesTheStation()
{
    QFETCH(QByteArray, listName);
    QFETCH(QByteArray, sourceName);
    QFETCH(QByteArray, code);
    QFETCH(QString, shown);

    Observation read;
    // An empty column means the source gave nothing, so the value is left unset rather than set to
    // an empty text.
    if (!sourceName.isEmpty())
        read.stationName = sourceName.toStdString();
    if (!code.isEmpty())
        read.stationCode = code.toStdString();
    const std::string record = core::weather::buildRecord(read, {}, listName.toStdString());
    QCOMPARE(field(record, 1), shown);
    // Nine separators mean ten fields, so no name has added one or cut the record short.
    QCOMPARE(QString::fromStdString(record).count(u'|'), 9);
}

void tst_WeatherRecordBuilder::calmOrVariableWindHasNoDirection_data()
{
    QTest::addColumn<std::optional<double>>("speed");
    QTest::addColumn<std::optional<double>>("bearing");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("shownSpeed");
    QTest::addColumn<QString>("shownBearing");

    QTest::newRow("blowing") << std::optional<double>(4.4) << std::optional<double>(180) << "270"
                             << "4"
                             << "180";
    // At zero speed both the angle and the bearing are left out, but the speed is still written as
    // 0.
    QTest::newRow("calm, whatever the vane says") << std::optional<double>(0) << std::optional<double>(180) << ""
                                                  << "0"
                                                  << "";
    QTest::newRow("variable") << std::optional<double>(1.5) << std::optional<double>() << ""
                              << "2"
                              << "";
    // Calm is judged on the speed before rounding: 0.3 is shown as 0 and yet keeps its direction.
    // East gives angle 0, which must be written and not taken for a missing value.
    QTest::newRow("a light breeze keeps its direction")
        << std::optional<double>(0.3) << std::optional<double>(90) << "0"
        << "0"
        << "90";
    // The bearing stays 360 and is not folded to 0, although the angle is the same 90 for both.
    QTest::newRow("north as the source gives it") << std::optional<double>(5) << std::optional<double>(360) << "90"
                                                  << "5"
                                                  << "360";
    // 359.5 becomes 360, and both the angle and the shown bearing are made from that.
    QTest::newRow("a bearing rounded half away from zero")
        << std::optional<double>(5) << std::optional<double>(359.5) << "90"
        << "5"
        << "360";
    QTest::newRow("no wind reading") << std::optional<double>() << std::optional<double>() << ""
                                     << ""
                                     << "";
}

void tst_WeatherRecordBuilder::calmOrVariableWindHasNoDirection()
{
    QFETCH(std::optional<double>, speed);
    QFETCH(std::optional<double>, bearing);
    QFETCH(QString, direction);
    QFETCH(QString, shownSpeed);
    QFETCH(QString, shownBearing);

    Observation read;
    read.windSpeedMetresPerSecond = speed;
    read.windBearingDegrees = bearing;
    const std::string record = core::weather::buildRecord(read, {}, "X");
    QCOMPARE(field(record, 2), direction);
    QCOMPARE(field(record, 3), shownSpeed);
    QCOMPARE(field(record, core::field::kWindBearing), shownBearing);
}

void tst_WeatherRecordBuilder::cloudWordsByEighths_data()
{
    QTest::addColumn<int>("oktas");
    QTest::addColumn<QString>("word");

    // The words change between 0 and 1, 2 and 3, 4 and 5, 6 and 7, and 7 and 8. Zero is a clear
    // sky with a word of its own, not a missing reading.
    QTest::newRow("0/8") << 0 << "jasno";
    QTest::newRow("1/8") << 1 << "skoro jasno";
    QTest::newRow("2/8") << 2 << "skoro jasno";
    QTest::newRow("3/8") << 3 << "polojasno";
    QTest::newRow("4/8") << 4 << "polojasno";
    QTest::newRow("5/8") << 5 << "oblačno";
    QTest::newRow("6/8") << 6 << "oblačno";
    QTest::newRow("7/8") << 7 << "skoro zataženo";
    QTest::newRow("8/8") << 8 << "zataženo";
}

void tst_WeatherRecordBuilder::cloudWordsByEighths()
{
    QFETCH(int, oktas);
    QFETCH(QString, word);

    Observation read;
    read.cloudOktas = oktas;
    QCOMPARE(field(core::weather::buildRecord(read, {}, "X"), 5), word);
}

QTEST_APPLESS_MAIN(tst_WeatherRecordBuilder)
#include "tst_weatherrecordbuilder.moc"
