#include "platform/SleepWatcher.h"

#include "tests/support/PrivateSystemBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The watcher on a system bus of the test's own: first with no login manager
// there (the clocks then tell), then with the stand-in that sends its signal.
class tst_SleepWatcher : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void clockJump_data();
    void clockJump();
    void loginManagerTellsOfTheWake();

private:
    PrivateSystemBus m_bus;
};

void tst_SleepWatcher::initTestCase()
{
    QVERIFY2(m_bus.start(), qPrintable(m_bus.errorString()));
}

void tst_SleepWatcher::clockJump_data()
{
    QTest::addColumn<qint64>("wallStepMs");
    QTest::addColumn<qint64>("monotonicStepMs");
    QTest::addColumn<bool>("resumed");
    QTest::newRow("both clocks run on") << qint64(10000) << qint64(10000) << false;
    QTest::newRow("slept an hour") << qint64(3610000) << qint64(10000) << true;
    QTest::newRow("slept just over a minute") << qint64(70001) << qint64(10000) << true;
    QTest::newRow("a minute's jump is not a sleep") << qint64(70000) << qint64(10000) << false;
    QTest::newRow("wall clock set back") << qint64(-3590000) << qint64(10000) << false;
}

void tst_SleepWatcher::clockJump()
{
    QFETCH(qint64, wallStepMs);
    QFETCH(qint64, monotonicStepMs);
    QFETCH(bool, resumed);
    platform::SleepWatcher::Clocks clocks{1700000000000, 5000};
    platform::SleepWatcher watcher(nullptr, [&clocks] { return clocks; });
    QVERIFY(!watcher.listensToLoginManager());
    auto *check = watcher.findChild<QTimer *>(QStringLiteral("clockCheck"));
    QVERIFY(check && check->isActive());
    QCOMPARE(check->interval(), platform::SleepWatcher::kClockCheckMs);

    QSignalSpy woke(&watcher, &platform::SleepWatcher::resumed);
    clocks.wallMs += wallStepMs;
    clocks.monotonicMs += monotonicStepMs;
    watcher.checkClocks();
    QCOMPARE(woke.size(), resumed ? 1 : 0);
    // Told once: the next look finds the clocks in step again.
    clocks.wallMs += 10000;
    clocks.monotonicMs += 10000;
    watcher.checkClocks();
    QCOMPARE(woke.size(), resumed ? 1 : 0);
}

void tst_SleepWatcher::loginManagerTellsOfTheWake()
{
    QVERIFY2(m_bus.startLoginManager(), qPrintable(m_bus.errorString()));
    platform::SleepWatcher watcher;
    QVERIFY(watcher.listensToLoginManager());
    QVERIFY(!watcher.findChild<QTimer *>(QStringLiteral("clockCheck")));
    QSignalSpy woke(&watcher, &platform::SleepWatcher::resumed);

    // Going to sleep is not waking: once a call of ours after the signal has
    // come back, the signal has been handled too.
    QVERIFY(m_bus.sendPrepareForSleep(true));
    QVERIFY(QDBusConnection::systemBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")));
    QCoreApplication::processEvents();
    QCOMPARE(woke.size(), 0);

    QVERIFY(m_bus.sendPrepareForSleep(false));
    QVERIFY(woke.wait(5000));
    QCOMPARE(woke.size(), 1);
    m_bus.stopLoginManager();
}

QTEST_GUILESS_MAIN(tst_SleepWatcher)
#include "tst_sleepwatcher.moc"
