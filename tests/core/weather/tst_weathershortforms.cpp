/*
 * Checks how short texts such as "metar:LKPR" become web addresses. The addresses come from
 * templates with placeholders in braces, which can be replaced one by one through named settings.
 * The day is passed in, so addresses with a date in them can be compared exactly. The tests go
 * from the expansion and its refusals through the replaced templates to the place search and the
 * forecast addresses, where parameters are changed inside an address that is already complete.
 */
#include "core/weather/ShortForms.h"

#include <QTest>

using namespace std::chrono;
using core::weather::AddressTemplates;

namespace {

// Month and day have one digit each, so the addresses also show that both are padded: 20240105.
constexpr year_month_day kToday{year(2024), January, day(5)};

} // namespace

class tst_WeatherShortForms : public QObject
{
    Q_OBJECT

private slots:
    void expands_data();
    void expands();
    void ordinaryParametersAreNoShortForms_data();
    void ordinaryParametersAreNoShortForms();
    void templatesCanPointElsewhere();
    void templatesRefuseWhatCannotWork_data();
    void templatesRefuseWhatCannotWork();
    void searchesAPlaceByName();
    void forecastOfSeveralDays_data();
    void forecastOfSeveralDays();
    void forecastByTheHour_data();
    void forecastByTheHour();
};

void tst_WeatherShortForms::expands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");
    // True where the prefix is known but the rest cannot be used. The address is then expected to
    // be empty.
    QTest::addColumn<bool>("problem");

    QTest::newRow("METAR station") << "metar:LKPR"
                                   << "https://tgftp.nws.noaa.gov/data/observations/metar/stations/LKPR.TXT" << false;
    // The prefix is matched in any case, and the station code is put into the address in capitals.
    QTest::newRow("METAR in any case") << "METAR:lkpr"
                                       << "https://tgftp.nws.noaa.gov/data/observations/metar/stations/LKPR.TXT"
                                       << false;
    // The coordinates go in with the digits as typed. The rest is the shipped forecast template,
    // which asks for two days.
    QTest::newRow("place")
        << "poloha:49.3387,17.9962"
        << "https://api.open-meteo.com/v1/forecast?latitude=49.3387&longitude=17.9962"
           "&current=temperature_2m,wind_speed_10m,wind_direction_10m,wind_gusts_10m,cloud_cover,weather_code"
           "&daily=weather_code,temperature_2m_max,temperature_2m_min,wind_speed_10m_max,"
           "wind_direction_10m_dominant&wind_speed_unit=ms&timezone=Europe%2FPrague&forecast_days=2"
        << false;
    // The date in the file name is the day passed in, written as year, month and day without
    // separators.
    QTest::newRow("national station on today's UTC day")
        << "chmu:0-20000-0-11406"
        << "https://opendata.chmi.cz/meteorology/climate/now/data/10m-0-20000-0-11406-20240105.json" << false;
    QTest::newRow("ICAO code of three letters") << "metar:LKP"
                                                << "" << true;
    QTest::newRow("ICAO code with a slash") << "metar:LK/R"
                                            << "" << true;
    // Latitude may not go past 90, nor longitude past 180, as the next row shows with 181.5.
    QTest::newRow("latitude past the pole") << "poloha:91,17"
                                            << "" << true;
    QTest::newRow("longitude past the date line") << "poloha:49,181.5"
                                                  << "" << true;
    QTest::newRow("one coordinate") << "poloha:49.33"
                                    << "" << true;
    // Decimal commas leave four parts where two are expected, and no guess is made about which
    // belong together.
    QTest::newRow("decimal comma") << "poloha:49,3387,17,9962"
                                   << "" << true;
    // 4e1 would be 40, well within range, but this way of writing a number is refused.
    QTest::newRow("an exponent") << "poloha:4e1,17"
                                 << "" << true;
    QTest::newRow("station id with letters") << "chmu:0-20000-0-1140x"
                                             << "" << true;
    // The id becomes part of the address's path, where ../ would lead to another place on the
    // server.
    QTest::newRow("station id that walks up the path") << "chmu:../../x"
                                                       << "" << true;
    QTest::newRow("nothing after the colon") << "metar:"
                                             << "" << true;
}

void tst_WeatherShortForms::expands()
{
    QFETCH(QString, text);
    QFETCH(QString, address);
    QFETCH(bool, problem);

    const auto expansion = core::weather::expandShortForm(text.toStdString(), AddressTemplates{}, kToday);
    // A result comes back even for a refused text: it says that this was a short form, and its
    // problem says why there is no address. The check also has to stand before the result is
    // dereferenced below, since a failed one leaves the test.
    QVERIFY(expansion);
    QCOMPARE(QString::fromStdString(expansion->address), address);
    QCOMPARE(!expansion->problem.empty(), problem);
}

void tst_WeatherShortForms::ordinaryParametersAreNoShortForms_data()
{
    QTest::addColumn<QString>("text");

    // A web address has a colon after its first word too, so the colon alone does not make a short
    // form.
    QTest::newRow("http address") << "http://127.0.0.1:8642/zaznam/snezka";
    QTest::newRow("https address") << "https://tgftp.nws.noaa.gov/data/observations/metar/stations/LKPR.TXT";
    QTest::newRow("version") << "ver";
    QTest::newRow("unknown short name") << "radar:CZ";
    QTest::newRow("empty") << "";
}

void tst_WeatherShortForms::ordinaryParametersAreNoShortForms()
{
    QFETCH(QString, text);
    // Here the result itself is absent, unlike a known short form with a bad value, which gives a
    // result with a problem.
    QVERIFY(!core::weather::expandShortForm(text.toStdString(), AddressTemplates{}, kToday));
}

void tst_WeatherShortForms::templatesCanPointElsewhere()
{
    AddressTemplates templates;
    QVERIFY(templates.set("MetarAddress", "http://127.0.0.1:8650/metar/{icao}.TXT"));
    // The setting's name is accepted in lower case as well.
    QVERIFY(templates.set("forecastaddress", "http://127.0.0.1:8650/forecast?lat={latitude}&lon={longitude}"));
    QVERIFY(templates.set("StationDataAddress", "http://127.0.0.1:8650/10m-{station}-{date}.json"));
    QVERIFY(templates.set("StationListAddress", "http://127.0.0.1:8650/meta1-{date}.json"));
    QVERIFY(templates.set("PlaceSearchAddress", "http://127.0.0.1:8650/search?name={name}"));
    // The address for warnings has no placeholder, and none is demanded of it.
    QVERIFY(templates.set("WarningsAddress", "http://127.0.0.1:8650/vystrahy.xml"));
    QVERIFY(templates.set("RadarAddress", "http://127.0.0.1:8650/radar/{time}.png"));
    QCOMPARE(QString::fromStdString(templates.warnings), "http://127.0.0.1:8650/vystrahy.xml");
    // The template is kept with its placeholder; the time is filled in when radarAddress is called
    // below.
    QCOMPARE(QString::fromStdString(templates.radar), "http://127.0.0.1:8650/radar/{time}.png");

    // The result is dereferenced without a check, so call this with known short forms only.
    const auto address = [&](const char *text) {
        return QString::fromStdString(core::weather::expandShortForm(text, templates, kToday)->address);
    };
    // Capitals are made before the code goes into the template, so a replaced address gets LKMT as
    // well.
    QCOMPARE(address("metar:lkmt"), "http://127.0.0.1:8650/metar/LKMT.TXT");
    QCOMPARE(address("poloha:-12.5,130.25"), "http://127.0.0.1:8650/forecast?lat=-12.5&lon=130.25");
    QCOMPARE(address("chmu:0-203-0-11693"), "http://127.0.0.1:8650/10m-0-203-0-11693-20240105.json");
    QCOMPARE(QString::fromStdString(core::weather::stationListAddress(templates, kToday)),
             "http://127.0.0.1:8650/meta1-20240105.json");
    QCOMPARE(QString::fromStdString(core::weather::placeSearchAddress("Brno", templates)),
             "http://127.0.0.1:8650/search?name=Brno");
    // The time is inserted as the text it is given, dot included.
    QCOMPARE(QString::fromStdString(core::weather::radarAddress("20240705.1435", templates)),
             "http://127.0.0.1:8650/radar/20240705.1435.png");
}

void tst_WeatherShortForms::templatesRefuseWhatCannotWork_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("unknown setting") << "SatelliteAddress"
                                     << "http://127.0.0.1/{icao}";
    QTest::newRow("radar without its time") << "RadarAddress"
                                            << "http://127.0.0.1/radar.png";
    QTest::newRow("no placeholder") << "MetarAddress"
                                    << "http://127.0.0.1/LKPR.TXT";
    // Both coordinates have to appear; a template with the latitude alone would ask about the
    // wrong place.
    QTest::newRow("one of two placeholders") << "ForecastAddress"
                                             << "http://127.0.0.1/?lat={latitude}";
    // The placeholder is there, so it is the file scheme alone that gets this one refused.
    QTest::newRow("not a web address") << "MetarAddress"
                                       << "file:///tmp/{icao}.TXT";
    QTest::newRow("empty") << "StationListAddress"
                           << "";
}

void tst_WeatherShortForms::templatesRefuseWhatCannotWork()
{
    QFETCH(QString, key);
    QFETCH(QString, value);

    AddressTemplates templates;
    // Untouched templates to compare with: a refused value must leave the earlier address in
    // force, not a half-changed or empty one.
    const AddressTemplates defaults;
    QVERIFY(!templates.set(key.toStdString(), value.toStdString()));
    QCOMPARE(templates.metar, defaults.metar);
    QCOMPARE(templates.forecast, defaults.forecast);
    QCOMPARE(templates.stationList, defaults.stationList);
}

void tst_WeatherShortForms::searchesAPlaceByName()
{
    // The name is encoded byte by byte from UTF-8: í is the two bytes C3 and AD, hence %C3%AD.
    QCOMPARE(QString::fromStdString(core::weather::placeSearchAddress("Vsetín", AddressTemplates{})),
             "https://geocoding-api.open-meteo.com/v1/search?name=Vset%C3%ADn&count=30&language=cs&format=json");
    // Nothing a name holds can add a parameter or end the address.
    QCOMPARE(QString::fromStdString(core::weather::placeSearchAddress("a&b=c #d", AddressTemplates{})),
             "https://geocoding-api.open-meteo.com/v1/search?name=a%26b%3Dc%20%23d&count=30&language=cs&format=json");
}

void tst_WeatherShortForms::forecastOfSeveralDays_data()
{
    // An empty template column means that the shipped template is used.
    QTest::addColumn<QString>("forecastTemplate");
    QTest::addColumn<QString>("address");

    QTest::newRow("the shipped template's two days become three")
        << ""
        << "https://api.open-meteo.com/v1/forecast?latitude=49.3387&longitude=17.9962"
           "&current=temperature_2m,wind_speed_10m,wind_direction_10m,wind_gusts_10m,cloud_cover,weather_code"
           "&daily=weather_code,temperature_2m_max,temperature_2m_min,wind_speed_10m_max,"
           "wind_direction_10m_dominant&wind_speed_unit=ms&timezone=Europe%2FPrague&forecast_days=3";
    // The number is replaced where it stands, 16 by 3, and the order of the parameters stays the
    // same.
    QTest::newRow("days first in the query")
        << "http://127.0.0.1:8650/f?forecast_days=16&lat={latitude}&lon={longitude}"
        << "http://127.0.0.1:8650/f?forecast_days=3&lat=49.3387&lon=17.9962";
    QTest::newRow("no days asked: added") << "http://127.0.0.1:8650/f?lat={latitude}&lon={longitude}"
                                          << "http://127.0.0.1:8650/f?lat=49.3387&lon=17.9962&forecast_days=3";
    // past_forecast_days ends in the wanted name, so a plain text search would change the wrong
    // parameter. The whole name has to match, and the missing one is added at the end.
    QTest::newRow("a parameter that only ends alike stays")
        << "http://127.0.0.1:8650/f?past_forecast_days=1&lat={latitude}&lon={longitude}"
        << "http://127.0.0.1:8650/f?past_forecast_days=1&lat=49.3387&lon=17.9962&forecast_days=3";
    // The address has no query yet, so the parameter is joined with a question mark instead of an
    // ampersand.
    QTest::newRow("coordinates in the path, no query") << "http://127.0.0.1:8650/f/{latitude}/{longitude}"
                                                       << "http://127.0.0.1:8650/f/49.3387/17.9962?forecast_days=3";
    // What follows # is not part of the query. The parameter there is neither changed nor counted
    // as present, and the new one goes in before the #.
    QTest::newRow("before a fragment")
        << "http://127.0.0.1:8650/f?lat={latitude}&lon={longitude}#forecast_days=1"
        << "http://127.0.0.1:8650/f?lat=49.3387&lon=17.9962&forecast_days=3#forecast_days=1";
}

void tst_WeatherShortForms::forecastOfSeveralDays()
{
    QFETCH(QString, forecastTemplate);
    QFETCH(QString, address);

    AddressTemplates templates;
    if (!forecastTemplate.isEmpty())
        QVERIFY(templates.set("ForecastAddress", forecastTemplate.toStdString()));
    QCOMPARE(QString::fromStdString(core::weather::forecastAddress("49.3387", "17.9962", 3, templates)), address);
}

void tst_WeatherShortForms::forecastByTheHour_data()
{
    QTest::addColumn<QString>("forecastTemplate");
    QTest::addColumn<QString>("address");

    // The hourly values expected in both rows, kept in one place so that the two cannot drift
    // apart.
    const QString members = "temperature_2m,precipitation,precipitation_probability,weather_code,cloud_cover,"
                            "wind_speed_10m,wind_direction_10m";
    // The shipped two days become four in their old place, while the hours and the time format,
    // which this template lacks, are added behind them.
    QTest::newRow("the shipped template with the hours added")
        << ""
        << "https://api.open-meteo.com/v1/forecast?latitude=49.3387&longitude=17.9962"
           "&current=temperature_2m,wind_speed_10m,wind_direction_10m,wind_gusts_10m,cloud_cover,weather_code"
           "&daily=weather_code,temperature_2m_max,temperature_2m_min,wind_speed_10m_max,"
           "wind_direction_10m_dominant&wind_speed_unit=ms&timezone=Europe%2FPrague&forecast_days=4&hourly="
            + members + "&timeformat=unixtime";
    // Replaced parameters keep their places, so hourly stays first. Only forecast_days, which the
    // template does not have, goes to the end.
    QTest::newRow("a template's own hours and time format give way")
        << "http://127.0.0.1:8650/f?hourly=temperature_2m&lat={latitude}&lon={longitude}&timeformat=iso8601"
        << "http://127.0.0.1:8650/f?hourly=" + members
            + "&lat=49.3387&lon=17.9962&timeformat=unixtime&forecast_days=4";
}

void tst_WeatherShortForms::forecastByTheHour()
{
    QFETCH(QString, forecastTemplate);
    QFETCH(QString, address);

    AddressTemplates templates;
    if (!forecastTemplate.isEmpty())
        QVERIFY(templates.set("ForecastAddress", forecastTemplate.toStdString()));
    // No number of days is passed here; the four days in the expected addresses come from the
    // function itself.
    QCOMPARE(QString::fromStdString(core::weather::hourlyForecastAddress("49.3387", "17.9962", templates)), address);
}

QTEST_APPLESS_MAIN(tst_WeatherShortForms)
#include "tst_weathershortforms.moc"
