#include "core/weather/RecordBuilder.h"
#include "core/weather/Wording.h"

#include <QTest>

namespace wording = core::weather::wording;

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
};

void tst_WeatherWording::windPhrase_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<std::optional<int>>("angle");
    QTest::addColumn<QString>("phrase");

    QTest::newRow("still") << 0 << std::optional<int>(180) << "bezvětří";
    QTest::newRow("light, from the west") << 3 << std::optional<int>(180) << "slabý vítr od západu";
    QTest::newRow("moderate, from the north") << 4 << std::optional<int>(90) << "mírný vítr od severu";
    QTest::newRow("fresh, from the east") << 8 << std::optional<int>(0) << "čerstvý vítr od východu";
    QTest::newRow("strong, from the south") << 12 << std::optional<int>(270) << "silný vítr od jihu";
    QTest::newRow("very strong, from the south-west")
        << 18 << std::optional<int>(225) << "velmi silný vítr od jihozápadu";
    QTest::newRow("22 degrees still reads east") << 5 << std::optional<int>(22) << "mírný vítr od východu";
    QTest::newRow("23 degrees reads north-east") << 5 << std::optional<int>(23) << "mírný vítr od severovýchodu";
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

void tst_WeatherWording::tomorrowSentence_data()
{
    QTest::addColumn<QString>("sky");
    QTest::addColumn<std::optional<int>>("morning");
    QTest::addColumn<std::optional<int>>("afternoon");
    QTest::addColumn<std::optional<int>>("wind");
    QTest::addColumn<QString>("sentence");

    QTest::newRow("everything")
        << "skoro jasno" << std::optional<int>(-1) << std::optional<int>(5) << std::optional<int>(3)
        << "Zítra bude skoro jasno, ráno kolem -1 °C, odpoledne kolem 5 °C, slabý vítr od západu.";
    QTest::newRow("still air") << "mlhavo" << std::optional<int>(0) << std::optional<int>(2) << std::optional<int>(0)
                               << "Zítra bude mlhavo, ráno kolem 0 °C, odpoledne kolem 2 °C, bezvětří.";
    QTest::newRow("no sky") << "" << std::optional<int>(4) << std::optional<int>(11) << std::optional<int>()
                            << "Zítra ráno kolem 4 °C, odpoledne kolem 11 °C.";
    QTest::newRow("only the sky") << "zataženo s deštěm" << std::optional<int>() << std::optional<int>()
                                  << std::optional<int>() << "Zítra bude zataženo s deštěm.";
    QTest::newRow("only the afternoon") << "" << std::optional<int>() << std::optional<int>(-3) << std::optional<int>()
                                        << "Zítra odpoledne kolem -3 °C.";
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
    if (!sky.isEmpty())
        tomorrow.sky = sky.toStdString();
    tomorrow.morningCelsius = morning;
    tomorrow.afternoonCelsius = afternoon;
    tomorrow.windMetresPerSecond = wind;
    tomorrow.windAngle = 180;
    QCOMPARE(QString::fromStdString(wording::tomorrowSentence(tomorrow)), sentence);
}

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
    QTest::newRow("a code not in the table") << 42 << "";
    QTest::newRow("below the table") << -1 << "";
}

void tst_WeatherWording::weatherCodesReadAfterWillBe()
{
    QFETCH(int, code);
    QFETCH(QString, sky);
    QCOMPARE(QString::fromStdString(std::string(wording::skyForWeatherCode(code).value_or(""))), sky);
}

void tst_WeatherWording::sentenceFromADayOfAForecast()
{
    core::weather::DayForecast day;
    day.weatherCode = 80;
    day.lowestCelsius = 12.5;
    day.highestCelsius = 24.4;
    day.strongestWindMetresPerSecond = 9.6;
    day.windBearingDegrees = 200;
    QCOMPARE(
        QString::fromStdString(wording::tomorrowSentence(core::weather::tomorrowWords(day))),
        "Zítra bude oblačno se slabými přeháňkami, ráno kolem 13 °C, odpoledne kolem 24 °C, čerstvý vítr od jihu.");

    day.weatherCode = 7; // not a WMO weather code of the API
    day.windBearingDegrees.reset();
    QCOMPARE(QString::fromStdString(wording::tomorrowSentence(core::weather::tomorrowWords(day))),
             "Zítra ráno kolem 13 °C, odpoledne kolem 24 °C, čerstvý vítr.");
}

QTEST_APPLESS_MAIN(tst_WeatherWording)
#include "tst_weatherwording.moc"
