/*
 * Runs readHourlyJson over whole fixture answers and over small answers built in place, and
 * compares what comes back as text. The fixtures cover the days around a change to or from summer
 * time; the built answers cover units, missing or impossible values, and times that cannot be
 * placed. answer() assembles the JSON, while values() and localText() flatten an hour into a
 * string, so a failing row shows all that was read. Each test slot with a _data partner runs once
 * for every row that partner adds. The tests share no state.
 */
#include "core/weather/HourlyJson.h"

#include "../UtcMoments.h"
#include "WeatherTestSupport.h"

#include <QTest>
#include <map>

using core::weather::ForecastHour;
using core::weather::readHourlyJson;

namespace {

// The bare members of the hourly_units object, without its braces, because answer() supplies
// those.
const QByteArray kUnits = R"("time":"unixtime","temperature_2m":"°C","precipitation":"mm",)"
                          R"("precipitation_probability":"%","weather_code":"wmo code","cloud_cover":"%",)"
                          R"("wind_speed_10m":"m/s","wind_direction_10m":"°")";

// An answer for a place in Prague's zone with the given hourly units and columns.
QByteArray answer(const QByteArray &units, const QByteArray &columns, const QByteArray &zone = "Europe/Prague",
                  int offset = 3600)
{
    // Units and columns are pasted in as they stand, so they must be comma-separated JSON members
    // without a trailing comma. Empty units still give a valid empty object.
    return R"({"utc_offset_seconds":)" + QByteArray::number(offset) + R"(,"timezone":")" + zone
        + R"(","hourly_units":{)" + units + R"(},"hourly":{)" + columns + "}}";
}

// One hour as a row reads it: its values, "none" where there is none.
QString values(const ForecastHour &hour)
{
    // The order here is the order of the expected strings in readsValues_data() and
    // readsAnHoursValues(). Moving an entry changes the meaning of all those rows.
    return QStringList{shown(hour.temperatureCelsius),
                       shown(hour.precipitationMillimetres),
                       shown(hour.precipitationProbabilityPercent),
                       shown(hour.weatherCode),
                       shown(hour.cloudCoverPercent),
                       shown(hour.windSpeedMetresPerSecond),
                       shown(hour.windBearingDegrees)}
        .join(u' ');
}

QString localText(const ForecastHour &hour)
{
    // A chrono day or month is a class and cannot go through printf-style arguments, hence the
    // explicit conversions to unsigned.
    return QString::asprintf("%02u.%02u. %02d:%02d", unsigned(hour.local.date.day()),
                             unsigned(hour.local.date.month()), hour.local.hour, hour.local.minute);
}

} // namespace

class tst_WeatherHourly : public QObject
{
    Q_OBJECT

private slots:
    void placesHoursAcrossDaylightSavingChanges_data();
    void placesHoursAcrossDaylightSavingChanges();
    void readsAnHoursValues();
    void readsValues_data();
    void readsValues();
    void readsTimes_data();
    void readsTimes();
};

void tst_WeatherHourly::placesHoursAcrossDaylightSavingChanges_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("aroundTheChange"); // the place's clock, hour by hour
    QTest::addColumn<QList<int>>("hoursADay");

    // The second 02:00 makes the middle day 25 hours long, so the three days hold 24 + 25 + 24 =
    // 73 hours.
    QTest::newRow("autumn: two o'clock twice") << "forecast/hourly-autumn-change.json"
                                               << QStringList{"27.10. 01:00", "27.10. 02:00", "27.10. 02:00",
                                                              "27.10. 03:00"}
                                               << QList<int>{24, 25, 24};
    // The clock goes from 01:00 straight to 03:00, which leaves the middle day 23 hours.
    QTest::newRow("spring: no two o'clock") << "forecast/hourly-spring-change.json"
                                            << QStringList{"31.03. 00:00", "31.03. 01:00", "31.03. 03:00",
                                                           "31.03. 04:00"}
                                            << QList<int>{24, 23, 24};
}

void tst_WeatherHourly::placesHoursAcrossDaylightSavingChanges()
{
    QFETCH(QString, file);
    QFETCH(QStringList, aroundTheChange);
    QFETCH(QList<int>, hoursADay);

    const auto forecast = readHourlyJson(fixture(file));
    QCOMPARE(QString::fromStdString(forecast.zoneName), "Europe/Prague");
    QVERIFY(forecast.zoneKnown);
    QStringList clock;
    std::map<std::chrono::sys_days, int> perDay;
    for (const ForecastHour &hour : forecast.hours) {
        clock << localText(hour);
        // Counting goes by the local date, not the UTC one, and the map sorts by day, so the
        // counts come out in the order hoursADay lists them.
        ++perDay[std::chrono::sys_days(hour.local.date)];
    }
    // The date is part of the text, so this finds the hour on the day of the change and not the
    // same hour a day earlier.
    const qsizetype at = clock.indexOf(aroundTheChange.first());
    QVERIFY(at >= 0);
    QCOMPARE(clock.mid(at, aroundTheChange.size()), aroundTheChange);
    QList<int> counted;
    for (const auto &[day, hours] : perDay)
        counted << hours;
    QCOMPARE(counted, hoursADay);
    // Every hour an hour after the one before, whatever the clock shows.
    for (std::size_t i = 1; i < forecast.hours.size(); ++i)
        QCOMPARE((forecast.hours[i].at - forecast.hours[i - 1].at).count(), 3600);
}

void tst_WeatherHourly::readsAnHoursValues()
{
    const auto forecast = readHourlyJson(fixture("forecast/hourly-autumn-change.json"));
    // This has to pass before front() and hours[32] are touched: a failed QCOMPARE leaves the
    // function, so a shorter list is never indexed past its end.
    QCOMPARE(forecast.hours.size(), std::size_t(73));
    const ForecastHour &first = forecast.hours.front();
    // Summer time still holds here: 22:00 UTC plus 7200 seconds is midnight on the 26th.
    QCOMPARE(utcText(first.at), "2024-10-25 22:00");
    QCOMPARE(localText(first), "26.10. 00:00");
    QCOMPARE(first.local.weekday, std::chrono::Saturday);
    QCOMPARE(first.local.offsetSeconds, 7200);
    // Index 32 lies behind the repeated hour: 32 hours after 25 October 22:00 UTC is 06:00 UTC on
    // the 27th, 07:00 on the place's clock.
    QCOMPARE(values(forecast.hours[32]), "-0.90 1.40 40.00 61 100.00 1.90 296.00");
}

void tst_WeatherHourly::readsValues_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("values"); // temperature, precipitation, probability, code, cloud, wind, bearing

    // Midnight UTC on 1 January 2024, with a trailing comma so that value columns can follow.
    const QByteArray time = R"("time":[1704067200],)";
    QTest::newRow("as the answer gives them")
        << answer(kUnits, time + R"("temperature_2m":[-3.5],"precipitation":[0.2],"precipitation_probability":[35],)"
                                 R"("weather_code":[51],"cloud_cover":[88],"wind_speed_10m":[4.1],"wind_direction_10m":[270])")
        << "-3.50 0.20 35.00 51 88.00 4.10 270.00";
    // (23 - 32) * 5 / 9 = -5 °C, 0.1 inch = 2.54 mm and 36 / 3.6 = 10 m/s. The units name no time
    // format, yet the numeric time is still read.
    QTest::newRow("other units")
        << answer(R"("temperature_2m":"°F","precipitation":"inch","wind_speed_10m":"km/h")",
                  time + R"("temperature_2m":[23],"precipitation":[0.1],"wind_speed_10m":[36])")
        << "-5.00 2.54 none none none 10.00 none";
    // An hour without a single value stays in the list; null and an absent column both read as
    // none.
    QTest::newRow("nulls") << answer(kUnits, time + R"("temperature_2m":[null],"precipitation":[null],)"
                                                    R"("weather_code":[null],"wind_direction_10m":[null])")
                           << "none none none none none none none";
    QTest::newRow("no units: nothing is guessed")
        << answer("", time + R"("temperature_2m":[5],"precipitation":[1],"cloud_cover":[50],"wind_direction_10m":[90])")
        << "none none none none none none none";
    QTest::newRow("a unit not known here")
        << answer(R"("temperature_2m":"K","precipitation":"cm","wind_speed_10m":"Bft")",
                  time + R"("temperature_2m":[270],"precipitation":[1],"wind_speed_10m":[3])")
        << "none none none none none none none";
    // Each value is just outside its range or of the wrong kind, such as 101 percent, 361 degrees
    // or a weather code of 2.5. Each is dropped, not clamped or rounded.
    QTest::newRow("values no weather has")
        << answer(kUnits, time + R"("temperature_2m":[1e300],"precipitation":[-0.1],"precipitation_probability":[101],)"
                                 R"("weather_code":[2.5],"cloud_cover":[-1],"wind_speed_10m":[-2],"wind_direction_10m":[361])")
        << "none none none none none none none";
    QTest::newRow("numbers as strings")
        << answer(kUnits, time + R"("temperature_2m":["5"],"precipitation":["0.2"])")
        << "none none none none none none none";
    // The second time has no temperature beside it, but its hour is kept with nothing in it.
    QTest::newRow("a column shorter than the times")
        << answer(kUnits, R"("time":[1704067200,1704070800],"temperature_2m":[1.5])")
        << "1.50 none none none none none none;none none none none none none none";
}

void tst_WeatherHourly::readsValues()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, values);

    QStringList read;
    // The fetched string named values hides the helper function here, so the call needs the
    // leading colons.
    for (const ForecastHour &hour : readHourlyJson(json.toStdString()).hours)
        read << ::values(hour);
    QCOMPARE(read.join(u';'), values);
}

void tst_WeatherHourly::readsTimes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("hours"); // UTC, then the place's clock
    QTest::addColumn<bool>("zoneKnown");

    // answer() states an offset of 3600 by default, yet the clock is two hours ahead of UTC: a
    // known zone's own rules win over the stated offset.
    QTest::newRow("UNIX seconds") << answer(kUnits, R"("time":[1719784800,1719788400])")
                                  << QStringList{"2024-06-30 22:00 01.07. 00:00", "2024-06-30 23:00 01.07. 01:00"}
                                  << true;
    // ISO times are local: 00:00 minus 7200 seconds is 22:00 UTC on the day before.
    QTest::newRow("local ISO times, the answer's offset ahead of UTC")
        << answer(R"("time":"iso8601")", R"("time":["2024-07-01T00:00","2024-07-01T01:00"])", "Europe/Prague", 7200)
        << QStringList{"2024-06-30 22:00 01.07. 00:00", "2024-06-30 23:00 01.07. 01:00"} << true;
    // 22:00 UTC plus the stated 3600 seconds shows 23:00, still on 30 June.
    QTest::newRow("a zone the database lacks keeps the answer's offset")
        << answer(kUnits, R"("time":[1719784800])", "Europe/Atlantis", 3600)
        << QStringList{"2024-06-30 22:00 30.06. 23:00"} << false;
    // An hour must be later than the last one kept. The repeat and the 21:00 UTC entry fail that,
    // and 23:00 UTC passes.
    QTest::newRow("hours out of order or twice are left out")
        << answer(kUnits, R"("time":[1719784800,1719784800,1719781200,1719788400])")
        << QStringList{"2024-06-30 22:00 01.07. 00:00", "2024-06-30 23:00 01.07. 01:00"} << true;
    // The rejected 1e12 stands before the good time and must not count as the last hour kept, or
    // the good one would be lost too.
    QTest::newRow("times that are none")
        << answer(kUnits, R"("time":[-3600,1.5,"yesterday",null,1e12,1719784800])")
        << QStringList{"2024-06-30 22:00 01.07. 00:00"} << true;
    // The zone is known, but without utc_offset_seconds the local time is not converted, so no
    // hour results.
    QTest::newRow("ISO times without an offset to place them")
        << QByteArray(R"({"timezone":"Europe/Prague","hourly":{"time":["2024-07-01T00:00"]}})") << QStringList{}
        << true;
    QTest::newRow("no hourly block") << QByteArray(R"({"timezone":"Europe/Prague","daily":{"time":[1]}})")
                                     << QStringList{} << true;
    QTest::newRow("not JSON") << QByteArray("<html>Bad gateway</html>") << QStringList{} << false;
}

void tst_WeatherHourly::readsTimes()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, hours);
    QFETCH(bool, zoneKnown);

    const auto forecast = readHourlyJson(json.toStdString());
    QStringList read;
    for (const ForecastHour &hour : forecast.hours)
        read << utcText(hour.at) + u' ' + localText(hour);
    QCOMPARE(read, hours);
    QCOMPARE(forecast.zoneKnown, zoneKnown);
}

// The class is declared in a .cpp file, so its moc output has to be included below for Q_OBJECT to
// link.
QTEST_GUILESS_MAIN(tst_WeatherHourly)
#include "tst_weatherhourly.moc"
