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

QTEST_APPLESS_MAIN(tst_RecordFields)
#include "tst_recordfields.moc"
