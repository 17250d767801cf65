/*
 * Checks the Czech weather texts: wind phrases, the sentence about tomorrow, sky words for weather
 * codes, compass points and temperatures. Two kinds of direction run through the tests. A record's
 * angle counts anticlockwise from east, and windPhrase and the Tomorrow struct take it; a compass
 * bearing counts clockwise from north, and windPointFrom and windText take it. One test runs a
 * whole forecast day through tomorrowWords and tomorrowSentence, and another checks that the two
 * directions convert into each other without loss.
 */
#include "core/weather/RecordBuilder.h"
#include "core/weather/Wording.h"

#include <QTest>

namespace wording = core::weather::wording;

// Lets Qt Test store optional integers in its data columns. Rows must spell out
// std::optional<int>(…), since the type of a streamed value has to match its column and a plain
// int would not.
Q_DECLARE_METATYPE(std::optional<int>)

class tst_WeatherWording : public QObject
{
    Q_OBJECT

private slots:
    void windPhrase_data();
    void windPhrase();
    void tomorrowSentence_data();
    void tomorrowSentence();
    void weatherCodesReadAfterWillBe_data();
    void weatherCodesReadAfterWillBe();
    void sentenceFromADayOfAForecast();
    void sixteenPointsFromABearing_data();
    void sixteenPointsFromABearing();
    void windForAPerson_data();
    void windForAPerson();
    void bearingFromARecordsAngle();
    void temperatureForAPerson_data();
    void temperatureForAPerson();
};

// Angles are those of a record: the bearing is 90 minus the angle, taken round the circle. So 180
// gives 270, west, and 270 gives 180, south. The wind is named by where it comes from.
void tst_WeatherWording::windPhrase_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<std::optional<int>>("angle");
    QTest::addColumn<QString>("phrase");

    // At speed 0 the direction is left out even though one is given.
    QTest::newRow("still") << 0 << std::optional<int>(180) << "bezvětří";
    // Together with the next row this fixes a limit between the words: 3 m/s is still light, 4 m/s
    // is moderate.
    QTest::newRow("light, from the west") << 3 << std::optional<int>(180) << "slabý vítr od západu";
    QTest::newRow("moderate, from the north") << 4 << std::optional<int>(90) << "mírný vítr od severu";
    QTest::newRow("fresh, from the east") << 8 << std::optional<int>(0) << "čerstvý vítr od východu";
    QTest::newRow("strong, from the south") << 12 << std::optional<int>(270) << "silný vítr od jihu";
    QTest::newRow("very strong, from the south-west")
        << 18 << std::optional<int>(225) << "velmi silný vítr od jihozápadu";
    // The phrase uses eight points of 45° each, so east reaches 22.5° to either side. Angle 22 is
    // bearing 68, still east; angle 23 is bearing 67, already north-east.
    QTest::newRow("22 degrees still reads east") << 5 << std::optional<int>(22) << "mírný vítr od východu";
    QTest::newRow("23 degrees reads north-east") << 5 << std::optional<int>(23) << "mírný vítr od severovýchodu";
    // −90 is the same direction as 270, so negative angles must be wrapped before the point is
    // looked up.
    QTest::newRow("an angle past a full turn") << 5 << std::optional<int>(-90) << "mírný vítr od jihu";
    QTest::newRow("no direction") << 2 << std::optional<int>() << "slabý vítr";
}

void tst_WeatherWording::windPhrase()
{
    QFETCH(int, speed);
    QFETCH(std::optional<int>, angle);
    QFETCH(QString, phrase);
    QCOMPARE(QString::fromStdString(wording::windPhrase(speed, angle)), phrase);
}

// A missing part drops out with its comma, and the verb "bude" goes with the sky it belongs to.
// The minus in the expected texts is U+2212, not a hyphen.
void tst_WeatherWording::tomorrowSentence_data()
{
    QTest::addColumn<QString>("sky");
    QTest::addColumn<std::optional<int>>("morning");
    QTest::addColumn<std::optional<int>>("afternoon");
    QTest::addColumn<std::optional<int>>("wind");
    QTest::addColumn<QString>("sentence");

    QTest::newRow("everything")
        << "skoro jasno" << std::optional<int>(-1) << std::optional<int>(5) << std::optional<int>(3)
        << "Zítra bude skoro jasno, ráno kolem −1 °C, odpoledne kolem 5 °C, slabý vítr od západu.";
    QTest::newRow("still air") << "mlhavo" << std::optional<int>(0) << std::optional<int>(2) << std::optional<int>(0)
                               << "Zítra bude mlhavo, ráno kolem 0 °C, odpoledne kolem 2 °C, bezvětří.";
    // The test sets a wind angle in every row, so this one also shows that a direction without a
    // speed adds nothing.
    QTest::newRow("no sky") << "" << std::optional<int>(4) << std::optional<int>(11) << std::optional<int>()
                            << "Zítra ráno kolem 4 °C, odpoledne kolem 11 °C.";
    QTest::newRow("only the sky") << "zataženo s deštěm" << std::optional<int>() << std::optional<int>()
                                  << std::optional<int>() << "Zítra bude zataženo s deštěm.";
    QTest::newRow("only the afternoon") << "" << std::optional<int>() << std::optional<int>(-3) << std::optional<int>()
                                        << "Zítra odpoledne kolem −3 °C.";
    // With no part known the result is an empty string, not a bare "Zítra.".
    QTest::newRow("nothing known") << "" << std::optional<int>() << std::optional<int>() << std::optional<int>() << "";
}

void tst_WeatherWording::tomorrowSentence()
{
    QFETCH(QString, sky);
    QFETCH(std::optional<int>, morning);
    QFETCH(std::optional<int>, afternoon);
    QFETCH(std::optional<int>, wind);
    QFETCH(QString, sentence);

    wording::Tomorrow tomorrow;
    // An empty text in the row stands for no sky at all, so the member is left unset instead of
    // holding an empty string.
    if (!sky.isEmpty())
        tomorrow.sky = sky.toStdString();
    tomorrow.morningCelsius = morning;
    tomorrow.afternoonCelsius = afternoon;
    tomorrow.windMetresPerSecond = wind;
    // The same angle serves all rows: a wind that blows reads "od západu", and speed 0 still reads
    // "bezvětří".
    tomorrow.windAngle = 180;
    QCOMPARE(QString::fromStdString(wording::tomorrowSentence(tomorrow)), sentence);
}

// The words must fit after "Zítra bude", so they are adverbs with an optional addition, not nouns.
// An empty text stands for a code without words.
void tst_WeatherWording::weatherCodesReadAfterWillBe_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("sky");

    QTest::newRow("clear") << 0 << "jasno";
    QTest::newRow("partly cloudy") << 2 << "polojasno";
    QTest::newRow("overcast") << 3 << "zataženo";
    QTest::newRow("fog") << 45 << "mlhavo";
    QTest::newRow("dense drizzle") << 55 << "zataženo se silným mrholením";
    QTest::newRow("rain") << 63 << "zataženo s deštěm";
    QTest::newRow("freezing rain") << 67 << "zataženo s mrznoucím deštěm";
    QTest::newRow("light snow") << 71 << "zataženo se slabým sněžením";
    QTest::newRow("showers") << 81 << "oblačno s přeháňkami";
    QTest::newRow("snow showers") << 85 << "oblačno se sněhovými přeháňkami";
    QTest::newRow("thunderstorm") << 95 << "oblačno s bouřkami";
    QTest::newRow("thunderstorm with hail") << 96 << "oblačno s bouřkami a kroupami";
    // An unlisted code gives no value rather than the words of its nearest neighbour.
    QTest::newRow("a code not in the table") << 42 << "";
    QTest::newRow("below the table") << -1 << "";
}

void tst_WeatherWording::weatherCodesReadAfterWillBe()
{
    QFETCH(int, code);
    QFETCH(QString, sky);
    // value_or folds the missing case into an empty text, so known and unknown codes share one
    // comparison.
    QCOMPARE(QString::fromStdString(std::string(wording::skyForWeatherCode(code).value_or(""))), sky);
}

// Follows one day through both steps: the lowest temperature becomes the morning's, the highest
// the afternoon's, and the compass bearing has to be turned into a record's angle for the
// sentence.
void tst_WeatherWording::sentenceFromADayOfAForecast()
{
    core::weather::DayForecast day;
    day.weatherCode = 80;
    // A half is rounded up, so 12.5 reads 13, while 24.4 below reads 24.
    day.lowestCelsius = 12.5;
    day.highestCelsius = 24.4;
    day.strongestWindMetresPerSecond = 9.6;
    // 200° lies within 22.5° of south at 180°, so the eight-point phrase says south.
    day.windBearingDegrees = 200;
    QCOMPARE(
        QString::fromStdString(wording::tomorrowSentence(core::weather::tomorrowWords(day))),
        "Zítra bude oblačno se slabými přeháňkami, ráno kolem 13 °C, odpoledne kolem 24 °C, čerstvý vítr od jihu.");

    // An unknown code takes away only the sky and an empty bearing only the direction;
    // temperatures and wind strength must stay.
    day.weatherCode = 7; // not a WMO weather code of the API
    day.windBearingDegrees.reset();
    QCOMPARE(QString::fromStdString(wording::tomorrowSentence(core::weather::tomorrowWords(day))),
             "Zítra ráno kolem 13 °C, odpoledne kolem 24 °C, čerstvý vítr.");
}

void tst_WeatherWording::sixteenPointsFromABearing_data()
{
    QTest::addColumn<double>("bearing");
    QTest::addColumn<QString>("point");

    // Clockwise from north in steps of 22.5°, so the index times 22.5 is the centre of the point.
    // The words are genitives, ready to follow "od".
    const QStringList points = {"severu",  "severoseverovýchodu", "severovýchodu", "východoseverovýchodu",
                                "východu", "východojihovýchodu",  "jihovýchodu",   "jihojihovýchodu",
                                "jihu",    "jihojihozápadu",      "jihozápadu",    "západojihozápadu",
                                "západu",  "západoseverozápadu",  "severozápadu",  "severoseverozápadu"};
    // The centres and starts are exact in binary floating point, so the starts test the very
    // border. For north the start is −11.25, which covers negative bearings as well.
    for (int i = 0; i < 16; ++i) {
        const double centre = i * 22.5;
        QTest::addRow("centre %g", centre) << centre << points[i];
        // Each point begins 11.25° before its centre and ends just short of 11.25° after it.
        QTest::addRow("start %g", centre - 11.25) << centre - 11.25 << points[i];
        // Stays 0.01° short of the border, because the border itself belongs to the next point.
        QTest::addRow("end %g", centre + 11.24) << centre + 11.24 << points[i];
    }
    QTest::newRow("360 is north") << 360.0 << "severu";
    QTest::newRow("0 is north") << 0.0 << "severu";
    QTest::newRow("past a full turn") << 370.0 << "severu";
}

void tst_WeatherWording::sixteenPointsFromABearing()
{
    QFETCH(double, bearing);
    QFETCH(QString, point);
    QCOMPARE(QString::fromStdString(std::string(wording::windPointFrom(bearing))), point);
}

// Here the direction is a compass bearing with sixteen points, unlike in windPhrase: 250 is
// nearest to 247.5, west-south-west.
void tst_WeatherWording::windForAPerson_data()
{
    QTest::addColumn<std::optional<int>>("bearing");
    QTest::addColumn<int>("speed");
    QTest::addColumn<std::optional<int>>("gusts");
    QTest::addColumn<QString>("text");

    QTest::newRow("with gusts") << std::optional<int>(250) << 7 << std::optional<int>(14)
                                << "vítr od západojihozápadu, 250°, 7 m/s, nárazy 14 m/s";
    QTest::newRow("without gusts") << std::optional<int>(90) << 3 << std::optional<int>()
                                   << "vítr od východu, 90°, 3 m/s";
    // 360 is printed as given and not reduced to 0.
    QTest::newRow("north as 360") << std::optional<int>(360) << 5 << std::optional<int>()
                                  << "vítr od severu, 360°, 5 m/s";
    // Gusts are mentioned only when they exceed the speed, so an equal value is left out.
    QTest::newRow("gusts no stronger than the wind")
        << std::optional<int>(180) << 6 << std::optional<int>(6) << "vítr od jihu, 180°, 6 m/s";
    // Wind without a bearing is called variable, but only if it blows; the calm row below has no
    // bearing either.
    QTest::newRow("variable") << std::optional<int>() << 1 << std::optional<int>() << "proměnlivý vítr, 1 m/s";
    QTest::newRow("variable with gusts") << std::optional<int>() << 2 << std::optional<int>(9)
                                         << "proměnlivý vítr, 2 m/s, nárazy 9 m/s";
    QTest::newRow("calm") << std::optional<int>() << 0 << std::optional<int>() << "bezvětří";
    // Speed 0 overrides both the bearing and the gusts.
    QTest::newRow("calm, whatever the vane says")
        << std::optional<int>(200) << 0 << std::optional<int>(3) << "bezvětří";
}

void tst_WeatherWording::windForAPerson()
{
    QFETCH(std::optional<int>, bearing);
    QFETCH(int, speed);
    QFETCH(std::optional<int>, gusts);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(wording::windText(bearing, speed, gusts)), text);
}

// The conversion is 90 minus the angle, brought into 0 to 359: 203 gives −113, which becomes 247.
// North therefore comes back as 0, and the loop stops before 360, which could not return as
// itself.
void tst_WeatherWording::bearingFromARecordsAngle()
{
    QCOMPARE(wording::bearingFromRecordAngle(90), 0);
    QCOMPARE(wording::bearingFromRecordAngle(0), 90);
    QCOMPARE(wording::bearingFromRecordAngle(180), 270);
    QCOMPARE(wording::bearingFromRecordAngle(203), 247);
    // The inverse of the record's angle all the way round.
    for (int bearing = 0; bearing < 360; ++bearing)
        QCOMPARE(wording::bearingFromRecordAngle(core::weather::recordAngle(bearing)), bearing);
}

void tst_WeatherWording::temperatureForAPerson_data()
{
    QTest::addColumn<int>("celsius");
    QTest::addColumn<QString>("text");

    QTest::newRow("below zero, with the minus sign") << -1 << QString::fromUtf8("\u22121 °C");
    QTest::newRow("zero") << 0 << "0 °C";
    QTest::newRow("above zero, no plus") << 25 << "25 °C";
    // The same escape again: U+2212, then 40.
    QTest::newRow("far below zero") << -40 << QString::fromUtf8("\u221240 °C");
}

void tst_WeatherWording::temperatureForAPerson()
{
    QFETCH(int, celsius);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(wording::temperatureText(celsius)), text);
}

QTEST_APPLESS_MAIN(tst_WeatherWording)
#include "tst_weatherwording.moc"
