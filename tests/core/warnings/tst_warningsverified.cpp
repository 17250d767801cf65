#include "core/warnings/Verification.h"

#include <QTest>

using core::warnings::Moment;
using core::warnings::warningsVerified;
using namespace std::chrono_literals;

// Whether the last warnings read well still stand for the place now.
class tst_WarningsVerified : public QObject
{
    Q_OBJECT

private slots:
    void readWithinHalfAnHour_data();
    void readWithinHalfAnHour();
};

void tst_WarningsVerified::readWithinHalfAnHour_data()
{
    QTest::addColumn<bool>("everRead");
    QTest::addColumn<int>("secondsAgo");
    QTest::addColumn<bool>("verified");

    QTest::newRow("never read") << false << 0 << false;
    QTest::newRow("just read") << true << 0 << true;
    QTest::newRow("read 29 minutes ago") << true << 29 * 60 << true;
    QTest::newRow("read 30 minutes ago") << true << 30 * 60 << true;
    QTest::newRow("read 30 minutes and a second ago") << true << 30 * 60 + 1 << false;
    QTest::newRow("read a day ago") << true << 24 * 3600 << false;
    QTest::newRow("a clock a little behind") << true << -30 << true;
    QTest::newRow("the clock set back an hour") << true << -3600 << false;
}

void tst_WarningsVerified::readWithinHalfAnHour()
{
    QFETCH(bool, everRead);
    QFETCH(int, secondsAgo);
    QFETCH(bool, verified);
    const Moment now(std::chrono::sys_days(std::chrono::year(2026) / 7 / 17) + 15h);
    const std::optional<Moment> lastRead =
        everRead ? std::optional(now - std::chrono::seconds(secondsAgo)) : std::nullopt;
    QCOMPARE(warningsVerified(lastRead, now), verified);
}

QTEST_APPLESS_MAIN(tst_WarningsVerified)
#include "tst_warningsverified.moc"
