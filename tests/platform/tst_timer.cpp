#include "platform/Timer.h"

#include <QSignalSpy>
#include <QTest>

using platform::Timer;

// Long intervals keep the countdown checks free of timing luck: only the order
// of magnitude of what remains is compared. Whether ticks can come is read from
// the countdown itself, not from a wait that nothing happens in.
class tst_Timer : public QObject
{
    Q_OBJECT
private slots:
    void ticksWhileEnabled();
    void startsDisabledAndStopsWhenDisabled();
    void zeroIntervalGivesNoTicksButStaysEnabled();
    void changedIntervalRestartsTheCountdown();
    void unchangedIntervalKeepsTheCountdown();
    void enablingAnEnabledTimerKeepsTheCountdown();
};

void tst_Timer::ticksWhileEnabled()
{
    Timer timer(20);
    QSignalSpy ticks(&timer, &Timer::OnTimer);
    timer.setEnabled(true);
    QTRY_VERIFY(ticks.size() >= 3);
}

void tst_Timer::startsDisabledAndStopsWhenDisabled()
{
    Timer timer(20);
    QVERIFY(!timer.enabled());
    QVERIFY(!timer.isCounting());

    QSignalSpy ticks(&timer, &Timer::OnTimer);
    timer.setEnabled(true);
    QTRY_VERIFY(!ticks.isEmpty());
    timer.setEnabled(false);
    // Nothing is left to tick.
    QVERIFY(!timer.isCounting());
}

void tst_Timer::zeroIntervalGivesNoTicksButStaysEnabled()
{
    Timer timer(20);
    QSignalSpy ticks(&timer, &Timer::OnTimer);
    timer.setEnabled(true);
    timer.setInterval(0);
    QVERIFY(timer.enabled());
    QVERIFY(!timer.isCounting());
    QVERIFY(ticks.isEmpty());

    timer.setInterval(20);
    QVERIFY(timer.isCounting());
    QTRY_VERIFY(!ticks.isEmpty());
}

void tst_Timer::changedIntervalRestartsTheCountdown()
{
    Timer timer(10000);
    timer.setEnabled(true);
    QTest::qWait(300);
    QVERIFY(timer.remainingTime() <= 9800);

    timer.setInterval(20000);
    QVERIFY(timer.remainingTime() > 19000);
    QCOMPARE(timer.interval(), 20000);
}

void tst_Timer::unchangedIntervalKeepsTheCountdown()
{
    Timer timer(10000);
    timer.setEnabled(true);
    QTest::qWait(300);
    timer.setInterval(10000);
    QVERIFY(timer.remainingTime() <= 9800);
}

void tst_Timer::enablingAnEnabledTimerKeepsTheCountdown()
{
    Timer timer(10000);
    timer.setEnabled(true);
    QTest::qWait(300);
    timer.setEnabled(true);
    QVERIFY(timer.remainingTime() <= 9800);
}

QTEST_GUILESS_MAIN(tst_Timer)
#include "tst_timer.moc"
