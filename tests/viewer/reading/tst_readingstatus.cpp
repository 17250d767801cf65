#include "viewer/reading/MeasurementInterval.h"
#include "viewer/reading/ReadingStatus.h"

#include "platform/DateTimeText.h"

#include <QLocale>
#include <QTest>

namespace {

constexpr qint64 kMinute = 60 * 1000;
constexpr qint64 kHour = 60 * kMinute;
const QDateTime kNow(QDate(2026, 12, 18), QTime(6, 25));
const QString kReading = QStringLiteral("Ovzdušák Kopec\n−1 °C, oblačno\nvítr od západu, 270°, 3 m/s");

// A record of Kopec, measured so many minutes before kNow (none: it does not say).
ReadingSummary kopec(std::optional<int> measuredMinutesAgo = std::nullopt, std::chrono::minutes staleAfter = {})
{
    ReadingSummary summary{QStringLiteral("Kopec"), QStringLiteral("−1 °C, oblačno"),
                           QStringLiteral("vítr od západu, 270°, 3 m/s"), QStringLiteral("18.12.2026 6:20:00"),
                           std::nullopt, staleAfter};
    if (measuredMinutesAgo)
        summary.measuredAt = kNow.addSecs(-60 * *measuredMinutesAgo);
    return summary;
}

QString shortTime(int hour, int minute)
{
    return QLocale().toString(QTime(hour, minute), QLocale::ShortFormat);
}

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
    void measuredText_data();
    void measuredText();
    void measurementInterval_data();
    void measurementInterval();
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
    QTest::addColumn<std::optional<int>>("measuredMinutesAgo");
    QTest::addColumn<bool>("stale");
    const std::optional<qint64> halfHour = 1800;
    const std::optional<qint64> off;
    const std::optional<int> untold;
    QTest::newRow("twice the period") << false << std::optional<qint64>(60 * kMinute) << halfHour << untold << false;
    QTest::newRow("past twice the period")
        << false << std::optional<qint64>(60 * kMinute + 1) << halfHour << untold << true;
    QTest::newRow("updates off, an hour") << false << std::optional<qint64>(kHour) << off << untold << false;
    QTest::newRow("updates off, past an hour") << false << std::optional<qint64>(kHour + 1) << off << untold << true;
    QTest::newRow("a fresh reading, last update failed")
        << true << std::optional<qint64>(kMinute) << halfHour << untold << true;
    QTest::newRow("no reading yet, update failed") << true << std::optional<qint64>() << halfHour << untold << false;
    // A METAR's source measures every hour: two hours is as old as it may be.
    QTest::newRow("just come, measured within twice its source's interval")
        << false << std::optional<qint64>(0) << halfHour << std::optional<int>(120) << false;
    QTest::newRow("just come, measured longer ago")
        << false << std::optional<qint64>(0) << halfHour << std::optional<int>(121) << true;
}

void tst_ReadingStatus::staleness()
{
    QFETCH(bool, failed);
    QFETCH(std::optional<qint64>, ageMs);
    QFETCH(std::optional<qint64>, periodSeconds);
    QFETCH(std::optional<int>, measuredMinutesAgo);
    QFETCH(bool, stale);
    ReadingStatus status;
    status.recordArrived(kopec(measuredMinutesAgo, std::chrono::minutes(120)));
    if (failed)
        status.updateFailed(kNow, QStringLiteral("Stanice neodpovídá"));
    QCOMPARE(status.isStale(ageMs, periodSeconds, kNow), stale);
    // A record measured now makes it current again.
    status.recordArrived(kopec(0, std::chrono::minutes(120)));
    QCOMPARE(status.isStale(std::optional<qint64>(0), periodSeconds, kNow), false);
}

void tst_ReadingStatus::toolTip_data()
{
    QTest::addColumn<std::optional<int>>("measuredMinutesAgo");
    QTest::addColumn<ReadingStatus::Update>("update");
    QTest::addColumn<QDateTime>("failedAt");
    QTest::addColumn<std::optional<qint64>>("ageMs");
    QTest::addColumn<bool>("stale");
    QTest::addColumn<QString>("toolTip");
    const QString received = kReading + QStringLiteral("\n18.12.2026 6:20:00");
    const QString measured = kReading + QStringLiteral("\nMěřeno %1 (před 55 min)").arg(shortTime(5, 30));
    const QDateTime today(kNow.date(), QTime(6, 24));
    const QDateTime yesterday = today.addDays(-1);
    const QString failedToday = QStringLiteral("Aktualizace se nezdařila (%1)").arg(shortTime(6, 24));
    const QString failedYesterday =
        QStringLiteral("Aktualizace se nezdařila (%1)").arg(platform::dateTimeText(yesterday));
    const std::optional<int> untold;
    const std::optional<int> none;
    QTest::newRow("fresh, not saying when measured: the moment it came")
        << untold << ReadingStatus::Update::Idle << QDateTime() << std::optional<qint64>(5 * kMinute) << false
        << received;
    QTest::newRow("fresh, measured: when and how long ago")
        << std::optional<int>(55) << ReadingStatus::Update::Idle << QDateTime() << std::optional<qint64>(kMinute)
        << false << measured;
    QTest::newRow("waiting keeps the reading")
        << untold << ReadingStatus::Update::Waiting << QDateTime() << std::optional<qint64>(12 * kMinute) << false
        << received + QStringLiteral("\nAktualizuji…, údaj před 12 min");
    QTest::newRow("failed today: the time alone")
        << untold << ReadingStatus::Update::Failed << today << std::optional<qint64>(75 * kMinute) << true
        << received + u'\n' + failedToday + QStringLiteral(", údaj před 1 h 15 min\nStanice neodpovídá");
    QTest::newRow("failed yesterday: with its date")
        << untold << ReadingStatus::Update::Failed << yesterday << std::optional<qint64>(25 * kHour) << true
        << received + u'\n' + failedYesterday + QStringLiteral(", údaj před 1 d 1 h\nStanice neodpovídá");
    QTest::newRow("stale with nothing running")
        << untold << ReadingStatus::Update::Idle << QDateTime() << std::optional<qint64>(3 * kHour) << true
        << received + QStringLiteral("\nZastaralý údaj, před 3 h");
    QTest::newRow("stale by its measurement: that age")
        << std::optional<int>(55) << ReadingStatus::Update::Idle << QDateTime() << std::optional<qint64>(kMinute)
        << true << measured + QStringLiteral("\nZastaralý údaj, před 55 min");
    QTest::newRow("waiting before any record")
        << none << ReadingStatus::Update::Waiting << QDateTime() << std::optional<qint64>() << false
        << QStringLiteral("Ovzdušák2\nZatím žádné měření\nAktualizuji…");
    QTest::newRow("failed before any record")
        << none << ReadingStatus::Update::Failed << today << std::optional<qint64>() << false
        << QStringLiteral("Ovzdušák2\nZatím žádné měření\n") + failedToday + QStringLiteral("\nStanice neodpovídá");
}

void tst_ReadingStatus::toolTip()
{
    QFETCH(std::optional<int>, measuredMinutesAgo);
    QFETCH(ReadingStatus::Update, update);
    QFETCH(QDateTime, failedAt);
    QFETCH(std::optional<qint64>, ageMs);
    QFETCH(bool, stale);
    QFETCH(QString, toolTip);
    ReadingStatus status;
    // No age: no record has come.
    if (ageMs)
        status.recordArrived(kopec(measuredMinutesAgo));
    if (update == ReadingStatus::Update::Waiting)
        status.updateStarted();
    else if (update == ReadingStatus::Update::Failed)
        status.updateFailed(failedAt, QStringLiteral("Stanice neodpovídá"));
    QCOMPARE(status.toolTip(ageMs, stale, kNow), toolTip);
}

void tst_ReadingStatus::measuredText_data()
{
    QTest::addColumn<QDateTime>("measuredAt");
    QTest::addColumn<QString>("text");
    QTest::newRow("today") << kNow.addSecs(-55 * 60) << QStringLiteral("Měřeno %1 (před 55 min)").arg(shortTime(5, 30));
    QTest::newRow("in UTC, shown on this clock")
        << QDateTime(kNow.date(), QTime(4, 30), Qt::UTC) << QStringLiteral("Měřeno %1 (před 55 min)").arg(shortTime(5, 30));
    QTest::newRow("yesterday: with its date")
        << kNow.addDays(-1) << QStringLiteral("Měřeno %1 (před 1 d)").arg(platform::dateTimeText(kNow.addDays(-1)));
    QTest::newRow("still to come: no age") << kNow.addSecs(5 * 60)
                                           << QStringLiteral("Měřeno %1").arg(shortTime(6, 30));
}

void tst_ReadingStatus::measuredText()
{
    QFETCH(QDateTime, measuredAt);
    QFETCH(QString, text);
    QCOMPARE(::measuredText(measuredAt, kNow), text);
}

void tst_ReadingStatus::measurementInterval_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("minutes");
    QTest::newRow("an airport") << "metar:LKPR" << "" << 60;
    QTest::newRow("a place, in other letters") << "POLOHA:49.2,16.6" << "" << 15;
    QTest::newRow("a national station") << "chmu:0-20000-0-11518" << "" << 10;
    QTest::newRow("a METAR file by its address, told by its credit")
        << "https://example.org/LKPR.TXT" << "https://www.weather.gov/" << 60;
    QTest::newRow("a station's own file") << "http://example.org/realtime.txt" << "http://example.org/" << 10;
}

void tst_ReadingStatus::measurementInterval()
{
    QFETCH(QString, parameters);
    QFETCH(QString, link);
    QFETCH(int, minutes);
    QCOMPARE(::measurementInterval(parameters, link).count(), minutes);
}

QTEST_APPLESS_MAIN(tst_ReadingStatus)
#include "tst_readingstatus.moc"
