#include "viewer/reading/WeatherRecord.h"

#include <QTest>
#include <limits>

using Sector = std::optional<std::pair<int, int>>;

// What the display makes of a record's fields, apart from the window.
class tst_WeatherRecord : public QObject
{
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
    void wind_data();
    void wind();
    void sky_data();
    void sky();
    void measuredAt_data();
    void measuredAt();
    void temperature_data();
    void temperature();
    void windSector_data();
    void windSector();
};

void tst_WeatherRecord::fields_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("wind");
    // station, direction, speed, cloudiness, temperature, link text, forecast, link address
    QTest::newRow("ten fields")
        << "Kopec u Brna|270|3|x|oblačno|-3|y|Podrobnosti|Zítra slunečno.|http://example.org/kopec"
        << QStringList{"Kopec u Brna", "270", "3", "oblačno", "-3", "Podrobnosti", "Zítra slunečno.",
                       "http://example.org/kopec"}
        << "270° (3m/s)";
    QTest::newRow("fields after the tenth are not read")
        << "S|1|2||jasno|5||L|V|A|navíc|další" << QStringList{"S", "1", "2", "jasno", "5", "L", "V", "A"}
        << "1° (2m/s)";
    QTest::newRow("short record: the missing fields are empty")
        << "Krátký|45|4||mlha" << QStringList{"Krátký", "45", "4", "mlha", "", "", "", ""} << "45° (4m/s)";
    QTest::newRow("empty fields between separators")
        << "||||||||" << QStringList{"", "", "", "", "", "", "", ""} << "–";
    QTest::newRow("no separators: all station name")
        << "<html>Chyba 500</html>" << QStringList{"<html>Chyba 500</html>", "", "", "", "", "", "", ""}
        << "–";
    QTest::newRow("texts as received, odd ones too")
        << " Brno |SZ| 2,5 ||  |+5" << QStringList{" Brno ", "SZ", " 2,5 ", "  ", "+5", "", "", ""} << "SZ° ( 2,5 m/s)";
}

void tst_WeatherRecord::fields()
{
    QFETCH(QString, record);
    QFETCH(QStringList, fields);
    QFETCH(QString, wind);
    const WeatherRecord parsed(record);
    const QStringList read = {parsed.station,     parsed.windDirection, parsed.windSpeed, parsed.cloudiness,
                              parsed.temperature, parsed.linkText,      parsed.forecast,  parsed.linkAddress};
    QCOMPARE(read, fields);
    QCOMPARE(parsed.windText(), wind);
}

void tst_WeatherRecord::wind_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("words");
    QTest::addColumn<std::optional<int>>("bearing");
    using Bearing = std::optional<int>;
    // The label keeps the record's angle; people read where the wind comes from.
    QTest::newRow("classic record: the bearing from the angle")
        << "S|180|7||jasno|5" << "180° (7m/s)" << "vítr od západu, 270°, 7 m/s" << Bearing(270);
    QTest::newRow("the source's bearing wins")
        << "S|200|7||jasno|5||||||14||250" << "200° (7m/s, nárazy 14 m/s)"
        << "vítr od západojihozápadu, 250°, 7 m/s, nárazy 14 m/s" << Bearing(250);
    QTest::newRow("gusts no stronger than the wind are not told")
        << "S|90|7||jasno|5||||||7||0" << "90° (7m/s)" << "vítr od severu, 0°, 7 m/s" << Bearing(0);
    QTest::newRow("calm") << "S||0||jasno|5" << "bezvětří" << "bezvětří" << Bearing();
    QTest::newRow("variable") << "S||1||jasno|5||||||4" << "proměnlivý vítr, 1 m/s, nárazy 4 m/s"
                              << "proměnlivý vítr, 1 m/s, nárazy 4 m/s" << Bearing();
    QTest::newRow("no wind at all") << "S||||jasno|5" << "–" << "" << Bearing();
    QTest::newRow("a bearing outside the compass is the angle's")
        << "S|0|3||jasno|5||||||||400" << "0° (3m/s)" << "vítr od východu, 90°, 3 m/s" << Bearing(90);
}

void tst_WeatherRecord::wind()
{
    QFETCH(QString, record);
    QFETCH(QString, label);
    QFETCH(QString, words);
    QFETCH(std::optional<int>, bearing);
    const WeatherRecord parsed(record);
    QCOMPARE(parsed.windText(), label);
    QCOMPARE(parsed.windWords(), words);
    QCOMPARE(parsed.windBearing(), bearing);
}

void tst_WeatherRecord::sky_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("sky");
    QTest::addColumn<QString>("reading");
    QTest::newRow("weather without clouds, minus sign")
        << "S|||||-1|||||||slabé sněžení" << "slabé sněžení" << "−1 °C, slabé sněžení";
    QTest::newRow("both") << "S||||oblačno|-1|||||||slabé sněžení" << "oblačno, slabé sněžení"
                          << "−1 °C, oblačno, slabé sněžení";
    QTest::newRow("blank clouds") << "S||||  |3|||||||mlha" << "mlha" << "3 °C, mlha";
    QTest::newRow("neither") << "S||||||" << "–" << "";
    QTest::newRow("a temperature that is no number is left out") << "S||||jasno|teplo" << "jasno" << "jasno";
}

void tst_WeatherRecord::sky()
{
    QFETCH(QString, record);
    QFETCH(QString, sky);
    QFETCH(QString, reading);
    const WeatherRecord parsed(record);
    QCOMPARE(parsed.skyText(), sky);
    QCOMPARE(parsed.readingText(), reading);
}

void tst_WeatherRecord::measuredAt_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QDateTime>("moment");
    const QDateTime utc(QDate(2026, 12, 18), QTime(4, 30), Qt::UTC);
    QTest::newRow("with an offset") << "2026-12-18T04:30:00+00:00" << utc;
    QTest::newRow("another offset, same moment") << "2026-12-18T05:30:00+01:00" << utc;
    QTest::newRow("UTC as Z") << "2026-12-18T04:30:00Z" << utc;
    QTest::newRow("without an offset: not told") << "2026-12-18T04:30:00" << QDateTime();
    QTest::newRow("not a time") << "včera" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void tst_WeatherRecord::measuredAt()
{
    QFETCH(QString, field);
    QFETCH(QDateTime, moment);
    const std::optional<QDateTime> read = WeatherRecord(QStringLiteral("S|||||1|||||") + field).measuredAt();
    QCOMPARE(read.has_value(), moment.isValid());
    if (read)
        QCOMPARE(read->toUTC(), moment);
}

void tst_WeatherRecord::temperature_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<std::optional<int>>("celsius");
    QTest::addColumn<std::optional<double>>("measured");
    using Whole = std::optional<int>;
    using Measured = std::optional<double>;
    QTest::newRow("whole") << "-3" << Whole(-3) << Measured(-3);
    QTest::newRow("plus sign and blanks before") << "  +5" << Whole(5) << Measured(5);
    QTest::newRow("hexadecimal") << "$10" << Whole(16) << Measured(16);
    QTest::newRow("decimal point, half rounds up") << "24.5" << Whole(25) << Measured(24.5);
    QTest::newRow("decimal comma") << "-0,4" << Whole(0) << Measured(-0.4);
    QTest::newRow("half rounds away from zero below zero") << "-5.5" << Whole(-6) << Measured(-5.5);
    QTest::newRow("lowest integer") << "-2147483648" << Whole(std::numeric_limits<int>::min())
                                    << Measured(std::numeric_limits<int>::min());
    QTest::newRow("beyond the integer range") << "2147483648" << Whole() << Measured(2147483648.0);
    QTest::newRow("empty") << "" << Whole() << Measured();
    QTest::newRow("letters") << "N/A" << Whole() << Measured();
    QTest::newRow("a blank after") << "5 " << Whole() << Measured();
    QTest::newRow("a unit") << "5°C" << Whole() << Measured();
    QTest::newRow("exponent") << "1e3" << Whole() << Measured();
}

void tst_WeatherRecord::temperature()
{
    QFETCH(QString, field);
    QFETCH(std::optional<int>, celsius);
    QFETCH(std::optional<double>, measured);
    QCOMPARE(temperatureValue(field), celsius);
    QCOMPARE(measuredValue(field), measured);
}

void tst_WeatherRecord::windSector_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<Sector>("sector");
    QTest::newRow("east") << "0" << Sector({-8, 8});
    QTest::newRow("west") << "270" << Sector({262, 278});
    QTest::newRow("not normalised") << "355" << Sector({347, 363});
    QTest::newRow("negative") << "-90" << Sector({-98, -82});
    QTest::newRow("hexadecimal") << "0x5A" << Sector({82, 98});
    QTest::newRow("largest drawable") << "2147483639" << Sector({2147483631, 2147483647});
    QTest::newRow("sector beyond the largest integer") << "2147483640" << Sector();
    QTest::newRow("smallest drawable") << "-2147483640" << Sector({std::numeric_limits<int>::min(), -2147483632});
    QTest::newRow("sector beyond the smallest integer") << "-2147483641" << Sector();
    QTest::newRow("letters") << "SZ" << Sector();
    QTest::newRow("empty") << "" << Sector();
    QTest::newRow("decimal") << "90.5" << Sector();
}

void tst_WeatherRecord::windSector()
{
    QFETCH(QString, direction);
    QFETCH(Sector, sector);
    QCOMPARE(::windSector(direction), sector);
}

QTEST_APPLESS_MAIN(tst_WeatherRecord)
#include "tst_weatherrecord.moc"
