#include "viewer/update/RetrySchedule.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class tst_RetrySchedule : public QObject
{
    Q_OBJECT
private slots:
    void delay_data();
    void delay();
    void failuresInARowWaitLonger();
};

void tst_RetrySchedule::delay_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<std::optional<qint64>>("periodSeconds");
    QTest::addColumn<std::optional<qint64>>("delayMs");
    const std::optional<qint64> halfHour = 1800;
    QTest::newRow("first failure") << 1 << halfHour << std::optional<qint64>(60000);
    QTest::newRow("fifth failure") << 5 << halfHour << std::optional<qint64>(16 * 60000);
    QTest::newRow("sixth reaches the period") << 6 << halfHour << std::optional<qint64>(30 * 60000);
    QTest::newRow("many failures stay at the period") << 400 << halfHour << std::optional<qint64>(30 * 60000);
    QTest::newRow("period shorter than the first wait")
        << 1 << std::optional<qint64>(60) << std::optional<qint64>(60000);
    QTest::newRow("longest period fits the timer")
        << 40 << std::optional<qint64>(999999 * 60) << std::optional<qint64>(std::numeric_limits<int>::max());
    QTest::newRow("periodic updates off") << 1 << std::optional<qint64>() << std::optional<qint64>();
}

void tst_RetrySchedule::delay()
{
    QFETCH(int, failures);
    QFETCH(std::optional<qint64>, periodSeconds);
    QFETCH(std::optional<qint64>, delayMs);
    QCOMPARE(RetrySchedule::delayMs(failures, periodSeconds), delayMs);
}

void tst_RetrySchedule::failuresInARowWaitLonger()
{
    RetrySchedule schedule;
    auto *timer = schedule.findChild<QTimer *>(QStringLiteral("retryTimer"));
    QVERIFY(timer);
    QSignalSpy due(&schedule, &RetrySchedule::due);
    for (const int minutes : {1, 2, 4}) {
        schedule.updateFailed(1800);
        QVERIFY(schedule.isPending());
        QCOMPARE(timer->interval(), minutes * 60000);
    }
    timer->start(0);
    QVERIFY(due.wait(5000));
    QVERIFY(!schedule.isPending());

    // A success starts the row anew; so does switching periodic updates off.
    schedule.reset();
    schedule.updateFailed(1800);
    QCOMPARE(timer->interval(), 60000);
    schedule.updateFailed(std::nullopt);
    QVERIFY(!schedule.isPending());
}

QTEST_GUILESS_MAIN(tst_RetrySchedule)
#include "tst_retryschedule.moc"
