#include "viewer/reading/UpdateInterval.h"

#include <QTest>

// Seconds between periodic updates for what the interval edit holds.
class tst_UpdateInterval : public QObject
{
    Q_OBJECT
private slots:
    void period_data();
    void period();
};

void tst_UpdateInterval::period_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<std::optional<qint64>>("seconds");
    using Seconds = std::optional<qint64>;
    QTest::newRow("the default") << "30" << Seconds(1800);
    QTest::newRow("one minute") << "1" << Seconds(60);
    QTest::newRow("the arrows' largest") << "999" << Seconds(59940);
    QTest::newRow("negative works like its size") << "-2" << Seconds(120);
    QTest::newRow("hexadecimal") << "$2" << Seconds(120);
    QTest::newRow("blanks before") << "  5" << Seconds(300);
    QTest::newRow("largest whose seconds fit the tick counter") << "35791394" << Seconds(2147483640);
    QTest::newRow("seconds beyond 32 bits: off") << "35791395" << Seconds();
    QTest::newRow("zero: off") << "0" << Seconds();
    QTest::newRow("empty: off") << "" << Seconds();
    QTest::newRow("not a number: off") << "půl" << Seconds();
    QTest::newRow("a decimal: off") << "1.5" << Seconds();
}

void tst_UpdateInterval::period()
{
    QFETCH(QString, minutes);
    QFETCH(std::optional<qint64>, seconds);
    QCOMPARE(updatePeriodSeconds(minutes), seconds);
}

QTEST_APPLESS_MAIN(tst_UpdateInterval)
#include "tst_updateinterval.moc"
