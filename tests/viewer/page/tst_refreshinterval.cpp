#include "viewer/page/RefreshInterval.h"

#include "platform/Error.h"

#include <QTest>

// The page timer's interval for what an interval edit holds.
class tst_RefreshInterval : public QObject
{
    Q_OBJECT
private slots:
    void interval_data();
    void interval();
    void notANumberIsAnError_data();
    void notANumberIsAnError();
};

void tst_RefreshInterval::interval_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("webcam");
    QTest::addColumn<int>("ms");
    QTest::newRow("forecast, minutes") << "30" << false << 1800000;
    QTest::newRow("webcam, seconds") << "30" << true << 30000;
    QTest::newRow("zero: no refresh") << "0" << false << 0;
    QTest::newRow("negative: no refresh") << "-5" << true << 0;
    QTest::newRow("hexadecimal") << "0x10" << true << 16000;
    QTest::newRow("largest forecast that fits") << "35791" << false << 2147460000;
    QTest::newRow("forecast beyond 32 bits: no refresh") << "35792" << false << 0;
    QTest::newRow("largest webcam that fits") << "2147483" << true << 2147483000;
    QTest::newRow("webcam beyond 32 bits: no refresh") << "2147484" << true << 0;
}

void tst_RefreshInterval::interval()
{
    QFETCH(QString, number);
    QFETCH(bool, webcam);
    QFETCH(int, ms);
    QCOMPARE(refreshIntervalMs(number, webcam), ms);
}

void tst_RefreshInterval::notANumberIsAnError_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("emptied edit") << "";
    QTest::newRow("letters") << "půl";
    QTest::newRow("decimal") << "1.5";
}

// The error box shows the number; the page keeps its interval.
void tst_RefreshInterval::notANumberIsAnError()
{
    QFETCH(QString, number);
    try {
        refreshIntervalMs(number, false);
        QFAIL("no error");
    } catch (const platform::Error &error) {
        QCOMPARE(error.message(), QStringLiteral("'%1' is not a valid integer value").arg(number));
    }
}

QTEST_APPLESS_MAIN(tst_RefreshInterval)
#include "tst_refreshinterval.moc"
