#include "core/weather/ForecastJson.h"
#include "core/weather/GeocodingJson.h"

#include "WeatherTestSupport.h"

#include <QTest>

using core::weather::readForecastJson;

namespace {

// A minimal answer with the given current values and units.
QByteArray current(const QByteArray &units, const QByteArray &values)
{
    return R"({"utc_offset_seconds":0,"current_units":{)" + units + R"(},"current":{)" + values + "}}";
}

const QByteArray kUnits = R"("temperature_2m":"°C","wind_speed_10m":"m/s")";

} // namespace

class tst_WeatherForecast : public QObject
{
    Q_OBJECT

private slots:
    void readsTheWholeAnswer();
    void readsCurrentValues_data();
    void readsCurrentValues();
    void readsGustsAndPresentWeather_data();
    void readsGustsAndPresentWeather();
    void readsDaysForAPage_data();
    void readsDaysForAPage();
    void findsPlaces_data();
    void findsPlaces();
};

void tst_WeatherForecast::readsTheWholeAnswer()
{
    const auto document = readForecastJson(fixture("forecast/vsetin.json"));
    const auto &now = document.now;
    QCOMPARE(shown(now.temperatureCelsius), "-2.60");
    QCOMPARE(shown(now.windSpeedMetresPerSecond), "3.40");
    QCOMPARE(shown(now.windBearingDegrees), "247.00");
    QCOMPARE(shown(now.cloudOktas), "5"); // 62 %
    QCOMPARE(shown(now.gustsMetresPerSecond), "8.10");
    QCOMPARE(shown(now.presentWeather), "slabé sněžení");
    QCOMPARE(shown(now.observedAt), "2024-01-15T12:15:00+00:00"); // 13:15 in Prague
    QVERIFY(now.tomorrow);
    QCOMPARE(QString::fromStdString(now.tomorrow->date), "2024-01-16");
    QCOMPARE(shown(now.tomorrow->weatherCode), "71");
    QCOMPARE(shown(now.tomorrow->lowestCelsius), "-3.40");
    QCOMPARE(shown(now.tomorrow->highestCelsius), "1.60");
    QCOMPARE(shown(now.tomorrow->strongestWindMetresPerSecond), "6.80");
    QCOMPARE(shown(now.tomorrow->windBearingDegrees), "315.00");
}

void tst_WeatherForecast::readsCurrentValues_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("celsius");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("oktas");
    QTest::addColumn<QString>("time");

    QTest::newRow("nulls") << QByteArray::fromStdString(fixture("forecast/nulls.json")) << "none"
                           << "0.00"
                           << "none"
                           << "2024-01-15T12:15:00+00:00";
    QTest::newRow("cut off") << QByteArray::fromStdString(fixture("forecast/truncated.json")) << "none"
                             << "none"
                             << "none"
                             << "none";
    QTest::newRow("Fahrenheit and km/h") << current(R"("temperature_2m":"°F","wind_speed_10m":"km/h")",
                                                    R"("temperature_2m":23,"wind_speed_10m":36)")
                                         << "-5.00"
                                         << "10.00"
                                         << "none"
                                         << "none";
    QTest::newRow("miles per hour, as the API writes them")
        << current(R"("temperature_2m":"°C","wind_speed_10m":"mp/h")", R"("temperature_2m":1.5,"wind_speed_10m":10)")
        << "1.50"
        << "4.47"
        << "none"
        << "none";
    QTest::newRow("knots") << current(R"("temperature_2m":"°C","wind_speed_10m":"kn")",
                                      R"("temperature_2m":1.5,"wind_speed_10m":10)")
                           << "1.50"
                           << "5.14"
                           << "none"
                           << "none";
    QTest::newRow("no units: nothing is guessed")
        << QByteArray(R"({"current":{"temperature_2m":5,"wind_speed_10m":3}})") << "none"
        << "none"
        << "none"
        << "none";
    QTest::newRow("an unknown unit") << current(R"("temperature_2m":"K","wind_speed_10m":"m/s")",
                                                R"("temperature_2m":270,"wind_speed_10m":3)")
                                     << "none"
                                     << "3.00"
                                     << "none"
                                     << "none";
    QTest::newRow("numbers as strings") << current(kUnits, R"("temperature_2m":"5","wind_speed_10m":"3")") << "none"
                                        << "none"
                                        << "none"
                                        << "none";
    QTest::newRow("no cloud") << current(kUnits, R"("cloud_cover":6)") << "none"
                              << "none"
                              << "0"
                              << "none";
    QTest::newRow("one eighth") << current(kUnits, R"("cloud_cover":7)") << "none"
                                << "none"
                                << "1"
                                << "none";
    QTest::newRow("overcast") << current(kUnits, R"("cloud_cover":100)") << "none"
                              << "none"
                              << "8"
                              << "none";
    QTest::newRow("cover over 100 %") << current(kUnits, R"("cloud_cover":150)") << "none"
                                      << "none"
                                      << "none"
                                      << "none";
    QTest::newRow("a temperature no air has") << current(kUnits, R"("temperature_2m":1e300)") << "none"
                                              << "none"
                                              << "none"
                                              << "none";
    QTest::newRow("negative wind") << current(kUnits, R"("wind_speed_10m":-2)") << "none"
                                   << "none"
                                   << "none"
                                   << "none";
    QTest::newRow("time across midnight") << current(kUnits, R"("time":"2024-07-03T00:30")")
                                                 .replace(R"("utc_offset_seconds":0)", R"("utc_offset_seconds":7200)")
                                          << "none"
                                          << "none"
                                          << "none"
                                          << "2024-07-02T22:30:00+00:00";
    QTest::newRow("current is an array") << QByteArray(R"({"current_units":{},"current":[1,2]})") << "none"
                                         << "none"
                                         << "none"
                                         << "none";
    QTest::newRow("not JSON") << QByteArray("{\"current\":{\"temperature_2m\":\x01") << "none"
                              << "none"
                              << "none"
                              << "none";
}

void tst_WeatherForecast::readsCurrentValues()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, celsius);
    QFETCH(QString, speed);
    QFETCH(QString, oktas);
    QFETCH(QString, time);

    const auto now = readForecastJson(json.toStdString()).now;
    QCOMPARE(shown(now.temperatureCelsius), celsius);
    QCOMPARE(shown(now.windSpeedMetresPerSecond), speed);
    QCOMPARE(shown(now.cloudOktas), oktas);
    QCOMPARE(shown(now.observedAt), time);
}

void tst_WeatherForecast::readsGustsAndPresentWeather_data()
{
    QTest::addColumn<QByteArray>("units");
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QString>("gusts");
    QTest::addColumn<QString>("weather");

    const QByteArray metres = R"("wind_gusts_10m":"m/s")";
    QTest::newRow("gusts") << metres << QByteArray(R"("wind_gusts_10m":12.3)") << "12.30"
                           << "none";
    QTest::newRow("gusts in km/h") << QByteArray(R"("wind_gusts_10m":"km/h")") << QByteArray(R"("wind_gusts_10m":54)")
                                   << "15.00"
                                   << "none";
    QTest::newRow("gusts without a unit") << QByteArray() << QByteArray(R"("wind_gusts_10m":12.3)") << "none"
                                          << "none";
    QTest::newRow("clear sky is no weather") << metres << QByteArray(R"("weather_code":0)") << "none"
                                             << "none";
    QTest::newRow("overcast is no weather") << metres << QByteArray(R"("weather_code":3)") << "none"
                                            << "none";
    QTest::newRow("fog") << metres << QByteArray(R"("weather_code":45)") << "none"
                         << "mlha";
    QTest::newRow("rime fog") << metres << QByteArray(R"("weather_code":48)") << "none"
                              << "mrznoucí mlha";
    QTest::newRow("dense freezing drizzle") << metres << QByteArray(R"("weather_code":57)") << "none"
                                            << "silné mrznoucí mrholení";
    QTest::newRow("moderate rain") << metres << QByteArray(R"("weather_code":63)") << "none"
                                   << "déšť";
    QTest::newRow("snow grains") << metres << QByteArray(R"("weather_code":77)") << "none"
                                 << "sněhová zrna";
    QTest::newRow("violent rain showers") << metres << QByteArray(R"("weather_code":82)") << "none"
                                          << "silné dešťové přeháňky";
    QTest::newRow("slight snow showers") << metres << QByteArray(R"("weather_code":85)") << "none"
                                         << "slabé sněhové přeháňky";
    QTest::newRow("thunderstorm") << metres << QByteArray(R"("weather_code":95)") << "none"
                                  << "bouřka";
    QTest::newRow("thunderstorm with heavy hail") << metres << QByteArray(R"("weather_code":99)") << "none"
                                                  << "bouřka se silnými kroupami";
    QTest::newRow("a code not in the table") << metres << QByteArray(R"("weather_code":42)") << "none"
                                             << "none";
    QTest::newRow("a code with a fraction") << metres << QByteArray(R"("weather_code":45.5)") << "none"
                                            << "none";
}

void tst_WeatherForecast::readsGustsAndPresentWeather()
{
    QFETCH(QByteArray, units);
    QFETCH(QByteArray, values);
    QFETCH(QString, gusts);
    QFETCH(QString, weather);

    const auto now = readForecastJson(current(units, values).toStdString()).now;
    QCOMPARE(shown(now.gustsMetresPerSecond), gusts);
    QCOMPARE(shown(now.presentWeather), weather);
}

void tst_WeatherForecast::readsDaysForAPage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("days"); // date, code, lowest, highest, wind, bearing

    QTest::newRow("three days") << "forecast/three-days.json"
                                << QStringList{"2024-07-03 1 16.20 29.40 3.10 120.00",
                                               "2024-07-04 95 18.90 31.50 9.80 230.00",
                                               "2024-07-05 61 15.50 22.00 5.50 290.00"};
    QTest::newRow("nulls in the columns")
        << "forecast/nulls.json"
        << QStringList{"2024-01-15 3 -1.00 2.10 3.00 200.00", "2024-01-16 none -4.40 none none none"};
    QTest::newRow("cut off") << "forecast/truncated.json" << QStringList{};
}

void tst_WeatherForecast::readsDaysForAPage()
{
    QFETCH(QString, file);
    QFETCH(QStringList, days);

    QStringList read;
    for (const auto &day : readForecastJson(fixture(file)).days) {
        read << QStringList{QString::fromStdString(day.date),
                            shown(day.weatherCode),
                            shown(day.lowestCelsius),
                            shown(day.highestCelsius),
                            shown(day.strongestWindMetresPerSecond),
                            shown(day.windBearingDegrees)}
                    .join(u' ');
    }
    QCOMPARE(read, days);
}

void tst_WeatherForecast::findsPlaces_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("places");

    QTest::newRow("two places") << QByteArray::fromStdString(fixture("geocoding/vsetin.json"))
                                << QStringList{"Vsetín 49.34 18.00 CZ Zlínský kraj Česko Okres Vsetín",
                                               "Vsetín 49.33 18.00 CZ Zlínský kraj Česko "};
    QTest::newRow("nothing found") << QByteArray::fromStdString(fixture("geocoding/nothing-found.json"))
                                   << QStringList{};
    QTest::newRow("results without coordinates or a name are left out") << QByteArray(
        R"({"results":[{"name":"A"},{"latitude":1,"longitude":2},{"name":null,"latitude":1,"longitude":2},)"
        R"({"name":"Pól","latitude":95,"longitude":0},{"name":"B","latitude":-1.5,"longitude":2}]})")
                                                                        << QStringList{"B -1.50 2.00    "};
    QTest::newRow("results is no array") << QByteArray(R"({"results":{"name":"A"}})") << QStringList{};
}

void tst_WeatherForecast::findsPlaces()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, places);

    QStringList read;
    for (const auto &place : core::weather::readGeocodingJson(json.toStdString())) {
        read << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                    .arg(QString::fromStdString(place.name), QString::number(place.latitude, 'f', 2),
                         QString::number(place.longitude, 'f', 2), QString::fromStdString(place.countryCode),
                         QString::fromStdString(place.region), QString::fromStdString(place.country),
                         QString::fromStdString(place.district));
    }
    QCOMPARE(read, places);
}

QTEST_APPLESS_MAIN(tst_WeatherForecast)
#include "tst_weatherforecast.moc"
