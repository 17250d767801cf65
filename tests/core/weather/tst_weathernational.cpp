/*
 * Checks how ten-minute measurements and a station list are read from a weather service's JSON
 * text. Two helpers prepare the input: one fixes the time of reading, the other wraps hand-written
 * rows in the envelope the reader expects. Recorded fixtures test whole documents, while a table
 * of small documents varies one thing at a time: order, type, time, station or column. Results are
 * compared as text, where "none" stands for an absent value.
 */
#include "core/weather/NationalServiceJson.h"

#include "WeatherTestSupport.h"

#include <QTest>

namespace {

// The rows below and the fixture were measured on 2024-01-15.
const auto kReadAt = isoUtc("2024-01-15T13:00:00Z");

// Hands the reader a fixed 13:00 as the time of reading. Rows too far ahead of that time are
// dropped, so with the real clock the limit would move with the day of the run.
core::weather::Observation readTenMinuteJson(const std::string &text)
{
    return core::weather::readTenMinuteJson(text, kReadAt);
}

// A ten-minute document with the given header and rows, in the service's envelope.
QByteArray table(const QByteArray &header, const QByteArray &rows)
{
    // The header is one comma-separated string, not an array. Rows go in unescaped, so a case can
    // pass broken ones. The closing brackets end the values, the inner data, the outer data and
    // the document.
    return R"({"datovyTokID":"Open.Data.10M","data":{"type":"DataCollection","data":{"header":")" + header
        + R"(","values":[)" + rows + "]}}}";
}

// Rows written under this header must follow its order: station, element, time, value, flag,
// quality.
const QByteArray kHeader = "STATION,ELEMENT,DT,VAL,FLAG,QUALITY";

} // namespace

class tst_WeatherNational : public QObject
{
    Q_OBJECT

private slots:
    void readsADayOfValues();
    void takesEachElementsLatestNumber_data();
    void takesEachElementsLatestNumber();
    void readsTheStationList();
    void readsEachDocumentAnew();
};

void tst_WeatherNational::readsADayOfValues()
{
    const auto read = readTenMinuteJson(fixture("national/10m-0-20000-0-11406-20240115.json"));
    QCOMPARE(shown(read.stationCode), "0-20000-0-11406");
    // The 12:40 temperature came without a value: 12:30 is the latest.
    QCOMPARE(shown(read.temperatureCelsius), "-2.60");
    QCOMPARE(shown(read.windSpeedMetresPerSecond), "3.40");
    QCOMPARE(shown(read.windBearingDegrees), "267.00");
    QCOMPARE(shown(read.observedAt), "2024-01-15T12:30:00+00:00");
    QCOMPARE(shown(read.gustsMetresPerSecond), "5.90");
    // The ten-minute values bring neither cloud nor a station name; both must stay absent, not
    // turn into zero or an empty text.
    QCOMPARE(shown(read.cloudOktas), "none");
    QCOMPARE(shown(read.stationName), "none");
}

void tst_WeatherNational::takesEachElementsLatestNumber_data()
{
    // The time column expects the time of the reading that was taken, so a row that is passed over
    // must not move it forward.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("celsius");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("gusts");

    const QByteArray early = R"(["X","T","2024-01-15T12:00:00Z",1.5,"",5.0])";
    const QByteArray late = R"(["X","T","2024-01-15T12:10:00Z",2.5,"",5.0])";
    QTest::newRow("in order") << table(kHeader, early + "," + late) << "2.50"
                              << "none"
                              << "2024-01-15T12:10:00+00:00"
                              << "none";
    // The same two rows swapped. A reader that let the last row win would give 1.50 at 12:00.
    QTest::newRow("latest by time, not by place") << table(kHeader, late + "," + early) << "2.50"
                                                  << "none"
                                                  << "2024-01-15T12:10:00+00:00"
                                                  << "none";
    // The newer row has a time but no number, so both the value and the time fall back to 12:00.
    QTest::newRow("a null value is passed over")
        << table(kHeader, early + R"(,["X","T","2024-01-15T12:10:00Z",null,"",0.0])") << "1.50"
        << "none"
        << "2024-01-15T12:00:00+00:00"
        << "none";
    QTest::newRow("a number as a string is passed over")
        << table(kHeader, early + R"(,["X","T","2024-01-15T12:10:00Z","2.5","",5.0])") << "1.50"
        << "none"
        << "2024-01-15T12:00:00+00:00"
        << "none";
    QTest::newRow("a malformed time is passed over")
        << table(kHeader, early + R"(,["X","T","15.1.2024 12:10",2.5,"",5.0])") << "1.50"
        << "none"
        << "2024-01-15T12:00:00+00:00"
        << "none";
    // Columns are found by their names in the header: here the time comes first, and flag and
    // quality are missing altogether.
    QTest::newRow("columns in another order") << table(
        "DT,VAL,STATION,ELEMENT", R"(["2024-01-15T12:00:00Z",-4.2,"X","T"],["2024-01-15T12:00:00Z",6.1,"X","F"])")
                                              << "-4.20"
                                              << "6.10"
                                              << "2024-01-15T12:00:00+00:00"
                                              << "none";
    // TMA begins with T but is another element, so names must match whole. The speed is written as
    // the integer 3 and still counts as a number.
    QTest::newRow("other elements are not the temperature")
        << table(kHeader, R"(["X","TMA","2024-01-15T12:00:00Z",9.9,"",5.0],["X","F","2024-01-15T12:00:00Z",3,"",5.0])")
        << "none"
        << "3.00"
        << "2024-01-15T12:00:00+00:00"
        << "none";
    // Five unusable entries come first: a row of two cells, a string, a null, an object and a row
    // that ends before its value. None of them may stop the reading of the good row after them.
    QTest::newRow("short and broken rows")
        << table(kHeader, R"(["X","T"],"T",null,{},["X","T","2024-01-15T12:00:00Z"],)" + early) << "1.50"
        << "none"
        << "2024-01-15T12:00:00+00:00"
        << "none";
    QTest::newRow("no value column") << table("STATION,ELEMENT,DT", R"(["X","T","2024-01-15T12:00:00Z"])") << "none"
                                     << "none"
                                     << "none"
                                     << "none";
    QTest::newRow("no rows") << table(kHeader, "") << "none"
                             << "none"
                             << "none"
                             << "none";
    // An implausible 900 is dropped from the speed, yet the row's time is still reported.
    QTest::newRow("a wind speed no air has")
        << table(kHeader, R"(["X","F","2024-01-15T12:00:00Z",900,"",5.0])") << "none"
        << "none"
        << "2024-01-15T12:00:00+00:00"
        << "none";
    // The first 150 bytes end inside the first row's time, so the JSON never closes and no value
    // may be taken from it.
    QTest::newRow("cut off") << table(kHeader, early + "," + late).left(150) << "none"
                             << "none"
                             << "none"
                             << "none";
    // 12:50 is before the time of reading, so the station alone rules this row out.
    QTest::newRow("a row of another station is passed over")
        << table(kHeader, early + R"(,["Y","T","2024-01-15T12:50:00Z",30.5,"",5.0])") << "1.50"
        << "none"
        << "2024-01-15T12:00:00+00:00"
        << "none";
    QTest::newRow("a row from the future is passed over")
        << table(kHeader, early + R"(,["X","T","2099-01-15T12:10:00Z",30.5,"",5.0])") << "1.50"
        << "none"
        << "2024-01-15T12:00:00+00:00"
        << "none";
    // 13:10 is exactly ten minutes after the time of reading, so the limit itself is still
    // accepted.
    QTest::newRow("up to ten minutes ahead is taken")
        << table(kHeader, early + R"(,["X","T","2024-01-15T13:10:00Z",2.5,"",5.0])") << "2.50"
        << "none"
        << "2024-01-15T13:10:00+00:00"
        << "none";
    // F and Fmax at the same time fill separate values: 3.1 is the speed and 9.4 the gusts.
    QTest::newRow("gusts") << table(kHeader,
                                    R"(["X","F","2024-01-15T12:00:00Z",3.1,"",5.0],)"
                                    R"(["X","Fmax","2024-01-15T12:00:00Z",9.4,"",5.0])")
                           << "none"
                           << "3.10"
                           << "2024-01-15T12:00:00+00:00"
                           << "9.40";
}

void tst_WeatherNational::takesEachElementsLatestNumber()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, celsius);
    QFETCH(QString, speed);
    QFETCH(QString, time);
    QFETCH(QString, gusts);

    const auto read = readTenMinuteJson(json.toStdString());
    QCOMPARE(shown(read.temperatureCelsius), celsius);
    QCOMPARE(shown(read.windSpeedMetresPerSecond), speed);
    QCOMPARE(shown(read.observedAt), time);
    QCOMPARE(shown(read.gustsMetresPerSecond), gusts);
}

void tst_WeatherNational::readsTheStationList()
{
    QStringList read;
    for (const auto &station : core::weather::readStationListJson(fixture("national/meta1-20240115.json"))) {
        read << QStringLiteral("%1 %2 %3 %4")
                    .arg(QString::fromStdString(station.id), QString::fromStdString(station.name))
                    .arg(station.latitude, 0, 'f', 2)
                    .arg(station.longitude, 0, 'f', 2);
    }
    // The order is that of the result, so a reordered list fails too. The rows cover a comma
    // inside a name, letters outside ASCII, an id part with a leading zero and a western, negative
    // longitude.
    const QStringList expected = {
        "0-20000-0-11406 Cheb 50.07 12.39",
        "0-20000-0-11518 Praha-Karlov 50.07 14.42",
        "0-20000-0-11723 Brno-Tuřany 49.16 16.70",
        "0-203-0-11787 Ostrava-Mošnov 49.69 18.12",
        "0-20000-0-11414 Karlovy Vary, letiště 50.20 12.91",
        "0-203-0-42106052001 Hrčava 49.52 18.85",
        "0-203-0-11693 Vsetín 49.35 17.99",
        "0-20000-0-04030 Reykjavik 64.13 -21.90",
    };
    QCOMPARE(read, expected);
    // The ten-minute reader does not take a station list for values, nor the other way round.
    QVERIFY(!readTenMinuteJson(fixture("national/meta1-20240115.json")).measuresAnything());
    QVERIFY(core::weather::readStationListJson(fixture("national/10m-0-20000-0-11406-20240115.json")).empty());
}

void tst_WeatherNational::readsEachDocumentAnew()
{
    // Two answers of the same length, one after the other, in one buffer.
    std::string answer = table(kHeader, R"(["X","T","2024-01-15T12:00:00Z",1.5,"",5.0])").toStdString();
    QCOMPARE(shown(readTenMinuteJson(answer).temperatureCelsius), "1.50");
    // The text changes but its length does not, so a parse remembered by address or length would
    // still give 1.50.
    answer.replace(answer.find("1.5"), 3, "7.5");
    QCOMPARE(shown(readTenMinuteJson(answer).temperatureCelsius), "7.50");
    // 7.x is not valid JSON. The answer must be nothing, not the 7.50 read a moment ago.
    answer.replace(answer.find("7.5"), 3, "7.x");
    QCOMPARE(shown(readTenMinuteJson(answer).temperatureCelsius), "none");
}

// These tests need no application object. The moc file is included below because the Q_OBJECT
// class is declared in this source file, not in a header.
QTEST_APPLESS_MAIN(tst_WeatherNational)
#include "tst_weathernational.moc"
