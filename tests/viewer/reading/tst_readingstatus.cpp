#include "viewer/reading/ReadingStatus.h"

#include <QTest>

namespace {

constexpr qint64 kMinute = 60 * 1000;
constexpr qint64 kHour = 60 * kMinute;
const QString kHint = QStringLiteral("Ovzdušák Kopec\noblačno, vítr 270° (3m/s)\n16.12.2026 10:00:00");

} // namespace

class tst_ReadingStatus : public QObject
{
    Q_OBJECT
private slots:
    void ageText_data();
    void ageText();
    void staleness_data();
    void staleness();
    void toolTip_data();
    void toolTip();
};

void tst_ReadingStatus::ageText_data()
{
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<QString>("text");
    QTest::newRow("just now") << qint64(59999) << "před chvílí";
    QTest::newRow("a clock set back") << qint64(-5000) << "před chvílí";
    QTest::newRow("minutes") << 12 * kMinute + 59999 << "před 12 min";
    QTest::newRow("whole hours") << 3 * kHour << "před 3 h";
    QTest::newRow("hours and minutes") << 3 * kHour + 5 * kMinute << "před 3 h 5 min";
    QTest::newRow("whole days") << 48 * kHour + 59 * kMinute << "před 2 d";
    QTest::newRow("days and hours") << 52 * kHour << "před 2 d 4 h";
}

void tst_ReadingStatus::ageText()
{
    QFETCH(qint64, ageMs);
    QFETCH(QString, text);
    QCOMPARE(::ageText(ageMs), text);
}

void tst_ReadingStatus::staleness_data()
{
    QTest::addColumn<bool>("failed");
    QTest::addColumn<std::optional<qint64>>("ageMs");
    QTest::addColumn<std::optional<qint64>>("periodSeconds");
    QTest::addColumn<bool>("stale");
    const std::optional<qint64> halfHour = 1800;
    const std::optional<qint64> off;
    QTest::newRow("twice the period") << false << std::optional<qint64>(60 * kMinute) << halfHour << false;
    QTest::newRow("past twice the period") << false << std::optional<qint64>(60 * kMinute + 1) << halfHour << true;
    QTest::newRow("updates off, an hour") << false << std::optional<qint64>(kHour) << off << false;
    QTest::newRow("updates off, past an hour") << false << std::optional<qint64>(kHour + 1) << off << true;
    QTest::newRow("a fresh reading, last update failed") << true << std::optional<qint64>(kMinute) << halfHour << true;
    QTest::newRow("no reading yet, update failed") << true << std::optional<qint64>() << halfHour << false;
}

void tst_ReadingStatus::staleness()
{
    QFETCH(bool, failed);
    QFETCH(std::optional<qint64>, ageMs);
    QFETCH(std::optional<qint64>, periodSeconds);
    QFETCH(bool, stale);
    ReadingStatus status;
    status.recordArrived(kHint);
    if (failed)
        status.updateFailed(QDateTime::currentDateTime());
    QCOMPARE(status.isStale(ageMs, periodSeconds), stale);
    // A record makes it current again.
    status.recordArrived(kHint);
    QCOMPARE(status.isStale(std::optional<qint64>(0), periodSeconds), false);
}

void tst_ReadingStatus::toolTip_data()
{
    QTest::addColumn<bool>("haveRecord");
    QTest::addColumn<ReadingStatus::Update>("update");
    QTest::addColumn<std::optional<qint64>>("ageMs");
    QTest::addColumn<bool>("stale");
    QTest::addColumn<QString>("toolTip");
    const QString failedToday =
        QStringLiteral("Aktualizace se nezdařila (%1)").arg(QLocale().toString(QTime(10, 42), QLocale::ShortFormat));
    QTest::newRow("fresh: the hint alone")
        << true << ReadingStatus::Update::Idle << std::optional<qint64>(5 * kMinute) << false << kHint;
    QTest::newRow("waiting keeps the reading")
        << true << ReadingStatus::Update::Waiting << std::optional<qint64>(12 * kMinute) << false
        << kHint + QStringLiteral("\nAktualizuji…, údaj před 12 min");
    QTest::newRow("failed") << true << ReadingStatus::Update::Failed << std::optional<qint64>(75 * kMinute) << true
                            << kHint + u'\n' + failedToday + QStringLiteral(", údaj před 1 h 15 min");
    QTest::newRow("stale with nothing running")
        << true << ReadingStatus::Update::Idle << std::optional<qint64>(3 * kHour) << true
        << kHint + QStringLiteral("\nZastaralý údaj, před 3 h");
    QTest::newRow("waiting before any record") << false << ReadingStatus::Update::Waiting << std::optional<qint64>()
                                               << false << QStringLiteral("Ovzdušák2\nAktualizuji…");
    QTest::newRow("failed before any record") << false << ReadingStatus::Update::Failed << std::optional<qint64>()
                                              << false << QStringLiteral("Ovzdušák2\n") + failedToday;
}

void tst_ReadingStatus::toolTip()
{
    QFETCH(bool, haveRecord);
    QFETCH(ReadingStatus::Update, update);
    QFETCH(std::optional<qint64>, ageMs);
    QFETCH(bool, stale);
    QFETCH(QString, toolTip);
    ReadingStatus status;
    if (haveRecord)
        status.recordArrived(kHint);
    if (update == ReadingStatus::Update::Waiting)
        status.updateStarted();
    else if (update == ReadingStatus::Update::Failed)
        status.updateFailed(QDateTime(QDate::currentDate(), QTime(10, 42)));
    QCOMPARE(status.toolTip(ageMs, stale), toolTip);
}

QTEST_APPLESS_MAIN(tst_ReadingStatus)
#include "tst_readingstatus.moc"
