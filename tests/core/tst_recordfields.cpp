#include "core/record/Record.h"

#include <QTest>

class tst_RecordFields : public QObject
{
    Q_OBJECT

private slots:
    void extractField_data();
    void extractField();
    void composedRecordKeepsEveryFieldInPlace();
    void separatorsInTextsCannotShiftFields();
    void optionalFieldsGoUpToTheLastGiven_data();
    void optionalFieldsGoUpToTheLastGiven();
    void withField_data();
    void withField();
};

void tst_RecordFields::extractField_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("first") << QByteArray("a|b|c") << 1 << QByteArray("a");
    QTest::newRow("middle") << QByteArray("a|b|c") << 2 << QByteArray("b");
    QTest::newRow("last") << QByteArray("a|b|c") << 3 << QByteArray("c");
    QTest::newRow("past the last") << QByteArray("a|b|c") << 4 << QByteArray();
    QTest::newRow("empty between separators") << QByteArray("a||c") << 2 << QByteArray();
    QTest::newRow("number zero") << QByteArray("a|b") << 0 << QByteArray();
    QTest::newRow("negative number") << QByteArray("a|b") << -1 << QByteArray();
    QTest::newRow("no separator") << QByteArray("whole") << 1 << QByteArray("whole");
    QTest::newRow("empty text") << QByteArray() << 1 << QByteArray();
    QTest::newRow("UTF-8 text") << QByteArray("Sněžka|-3") << 1 << QByteArray("Sněžka");
}

void tst_RecordFields::extractField()
{
    QFETCH(QByteArray, text);
    QFETCH(int, n);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(core::extractField(text.toStdString(), '|', n)), expected);
}

void tst_RecordFields::composedRecordKeepsEveryFieldInPlace()
{
    core::RecordFields fields;
    fields.station = "Brno";
    fields.windDirection = "225";
    fields.windSpeed = "4";
    fields.cloudiness = "polojasno";
    fields.temperature = "-3";
    fields.linkText = "Zdroj";
    fields.forecast = "Zítra polojasno.";
    fields.linkAddress = "http://example.org/";
    const std::string record = core::composeRecord(fields);
    QCOMPARE(QByteArray::fromStdString(record),
             QByteArray("Brno|225|4||polojasno|-3||Zdroj|Zítra polojasno.|http://example.org/"));
    QCOMPARE(core::extractField(record, '|', core::field::kTemperature), "-3");
    QCOMPARE(core::extractField(record, '|', core::field::kLinkAddress), "http://example.org/");
}

void tst_RecordFields::separatorsInTextsCannotShiftFields()
{
    core::RecordFields fields;
    fields.station = "A|B";
    fields.temperature = "5";
    fields.forecast = "|||";
    const std::string record = core::composeRecord(fields);
    QCOMPARE(QByteArray::fromStdString(record), QByteArray("AB|||||5||||"));
    QCOMPARE(core::extractField(record, '|', core::field::kTemperature), "5");
}

void tst_RecordFields::optionalFieldsGoUpToTheLastGiven_data()
{
    QTest::addColumn<QByteArray>("observedAt");
    QTest::addColumn<QByteArray>("gusts");
    QTest::addColumn<QByteArray>("presentWeather");
    QTest::addColumn<QByteArray>("windBearing");
    QTest::addColumn<QByteArray>("tail");

    QTest::newRow("none: ten fields") << QByteArray() << QByteArray() << QByteArray() << QByteArray()
                                      << QByteArray("|http://example.org/");
    QTest::newRow("time alone") << QByteArray("2026-12-18T04:30:00+00:00") << QByteArray() << QByteArray()
                                << QByteArray() << QByteArray("|http://example.org/|2026-12-18T04:30:00+00:00");
    QTest::newRow("bearing alone keeps the empty ones before it")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray("250")
        << QByteArray("|http://example.org/||||250");
    QTest::newRow("all") << QByteArray("2026-12-18T04:30:00+00:00") << QByteArray("14")
                         << QByteArray("slabé sněžení") << QByteArray("0")
                         << QByteArray("|http://example.org/|2026-12-18T04:30:00+00:00|14|slabé sněžení|0");
}

void tst_RecordFields::optionalFieldsGoUpToTheLastGiven()
{
    QFETCH(QByteArray, observedAt);
    QFETCH(QByteArray, gusts);
    QFETCH(QByteArray, presentWeather);
    QFETCH(QByteArray, windBearing);
    QFETCH(QByteArray, tail);
    core::RecordFields fields;
    fields.station = "Brno";
    fields.linkAddress = "http://example.org/";
    fields.observedAt = observedAt.toStdString();
    fields.gusts = gusts.toStdString();
    fields.presentWeather = presentWeather.toStdString();
    fields.windBearing = windBearing.toStdString();
    const std::string record = core::composeRecord(fields);
    QVERIFY2(QByteArray::fromStdString(record).endsWith(tail), record.c_str());
    QCOMPARE(QByteArray::fromStdString(record).count('|'), 9 + tail.count('|') - 1);
    QCOMPARE(QByteArray::fromStdString(core::extractField(record, '|', core::field::kWindBearing)), windBearing);
    QCOMPARE(QByteArray::fromStdString(core::extractField(record, '|', core::field::kPresentWeather)),
             presentWeather);
}

void tst_RecordFields::withField_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("in the middle") << QByteArray("a|b|c") << 2 << QByteArray("X") << QByteArray("a|X|c");
    QTest::newRow("the last") << QByteArray("a|b|c") << 3 << QByteArray("X") << QByteArray("a|b|X");
    QTest::newRow("past the end: empty fields before it") << QByteArray("a") << 3 << QByteArray("X")
                                                          << QByteArray("a||X");
    QTest::newRow("a separator in the value cannot shift fields")
        << QByteArray("a|b|c") << 2 << QByteArray("X|Y") << QByteArray("a|XY|c");
}

void tst_RecordFields::withField()
{
    QFETCH(QByteArray, record);
    QFETCH(int, n);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(core::withField(record.toStdString(), n, value.toStdString())), expected);
}

QTEST_APPLESS_MAIN(tst_RecordFields)
#include "tst_recordfields.moc"
