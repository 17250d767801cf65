#include "core/record/FieldValues.h"

#include <QTest>

#include <optional>

// What the record's number fields stand for: the temperature shown and kept,
// the wind's speed kept in the history.
class tst_FieldValues : public QObject
{
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
};

void tst_FieldValues::numbers_data()
{
    QTest::addColumn<QByteArray>("field");
    // Nothing: not a number.
    QTest::addColumn<std::optional<double>>("measured");
    QTest::addColumn<std::optional<int>>("degrees");

    using Measured = std::optional<double>;
    using Degrees = std::optional<int>;
    QTest::newRow("whole") << QByteArray("-3") << Measured(-3) << Degrees(-3);
    QTest::newRow("hexadecimal, as whole numbers are read") << QByteArray("$1F") << Measured(31) << Degrees(31);
    QTest::newRow("decimal point") << QByteArray("12.4") << Measured(12.4) << Degrees(12);
    QTest::newRow("decimal comma") << QByteArray("12,5") << Measured(12.5) << Degrees(13);
    QTest::newRow("half rounds away from zero") << QByteArray("-2.5") << Measured(-2.5) << Degrees(-3);
    QTest::newRow("plus sign and leading blanks") << QByteArray("  +0,4") << Measured(0.4) << Degrees(0);
    QTest::newRow("blank after the number") << QByteArray("4.5 ") << Measured() << Degrees();
    QTest::newRow("no digits after the point") << QByteArray("4.") << Measured() << Degrees();
    QTest::newRow("no digits before the point") << QByteArray(".5") << Measured() << Degrees();
    QTest::newRow("exponent") << QByteArray("1e3") << Measured() << Degrees();
    QTest::newRow("degree sign") << QByteArray("4°") << Measured() << Degrees();
    QTest::newRow("digits of another script") << QByteArray("٤") << Measured() << Degrees();
    QTest::newRow("beyond whole degrees") << QByteArray("99999999999.5") << Measured(99999999999.5) << Degrees();
    QTest::newRow("empty") << QByteArray() << Measured() << Degrees();
}

void tst_FieldValues::numbers()
{
    QFETCH(QByteArray, field);
    QFETCH(std::optional<double>, measured);
    QFETCH(std::optional<int>, degrees);
    QCOMPARE(core::measuredValue(field.toStdString()), measured);
    QCOMPARE(core::temperatureValue(field.toStdString()), degrees);
}

QTEST_APPLESS_MAIN(tst_FieldValues)
#include "tst_fieldvalues.moc"
