/*
 * Checks noticeOf, which turns one change of a warning, a place name and the present moment into
 * the summary, body and urgency of a desktop notification, or into nothing. The table of changes
 * runs row by row at a fixed 14:00, the moment madeWarning also takes by default to mark a warning
 * as upcoming. A second test moves only the end of a warning, to find where it stops being news.
 */
#include "viewer/warnings/WarningNotices.h"

#include "tests/viewer/warnings/MadeWarnings.h"

#include <QTest>

using core::warnings::WarningChange;
using core::warnings::WarningChangeKind;
using core::warnings::WarningLevel;
using Urgency = platform::NotificationUrgency;

Q_DECLARE_METATYPE(WarningChange)

namespace {

// `before` is the level held until now: Orange there puts "dosud oranžová" into the body of a
// rise. The onset, seen from 14:00, shows in the wording: 13:00 gives "do 22:00", 16:00 gives "od
// 16:00".
WarningChange change(WarningChangeKind kind, WarningLevel level, const QString &onset, const QString &expires,
                     std::optional<WarningLevel> before = std::nullopt)
{
    auto warning = madeWarning("Silné bouřky", level, onset, expires);
    warning.description = "Očekávají se bouřky.";
    return {kind, warning, before};
}

} // namespace

// What the desktop is told of a change of the place's warnings, and how urgently.
class tst_WarningNotices : public QObject
{
    Q_OBJECT
private slots:
    void eachChangeIsToldInWords_data();
    void eachChangeIsToldInWords();
    void anEndLongPastIsNoNews();
};

void tst_WarningNotices::eachChangeIsToldInWords_data()
{
    QTest::addColumn<WarningChange>("change");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");
    QTest::addColumn<Urgency>("urgency");

    QTest::newRow("a yellow one appeared")
        << change(WarningChangeKind::Appeared, WarningLevel::Yellow, "2026-07-17 13:00", "2026-07-17 22:00")
        << "Výstraha: Silné bouřky (žlutá)" << "ORP Brno, do 22:00.\nOčekávají se bouřky." << Urgency::Normal;
    QTest::newRow("an orange one to come")
        << change(WarningChangeKind::Appeared, WarningLevel::Orange, "2026-07-17 16:00", "2026-07-17 22:00")
        << "Výstraha: Silné bouřky (oranžová)" << "ORP Brno, od 16:00.\nOčekávají se bouřky." << Urgency::Critical;
    QTest::newRow("it rose to red")
        << change(WarningChangeKind::Rose, WarningLevel::Red, "2026-07-17 13:00", "2026-07-17 22:00",
                  WarningLevel::Orange)
        << "Výstraha zvýšena: Silné bouřky (červená)" << "ORP Brno, dosud oranžová, do 22:00.\nOčekávají se bouřky."
        << Urgency::Critical;
    // Ten minutes past its end, so still told. The body keeps only the place, and the orange level
    // no longer makes it critical.
    QTest::newRow("an orange one ran out just now")
        << change(WarningChangeKind::Ended, WarningLevel::Orange, "2026-07-17 10:00", "2026-07-17 13:50")
        << "Výstraha skončila: Silné bouřky (oranžová)" << "ORP Brno." << Urgency::Normal;
    QTest::newRow("a red one was called off")
        << change(WarningChangeKind::Cancelled, WarningLevel::Red, "2026-07-17 13:00", "2026-07-17 22:00")
        << "Výstraha odvolána: Silné bouřky (červená)" << "ORP Brno." << Urgency::Normal;
}

void tst_WarningNotices::eachChangeIsToldInWords()
{
    QFETCH(WarningChange, change);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    QFETCH(Urgency, urgency);
    // Must stay equal to madeWarning's default `now`, or the upcoming flag and the notice would be
    // judged at different moments.
    const auto notice = noticeOf(change, QStringLiteral("Brno"), localMoment(QStringLiteral("2026-07-17 14:00")));
    QVERIFY(notice);
    QCOMPARE(notice->summary, summary);
    QCOMPARE(notice->body, body);
    QCOMPARE(notice->urgency, urgency);
}

// The program was not running, or the computer slept, when it ran out.
void tst_WarningNotices::anEndLongPastIsNoNews()
{
    const auto now = localMoment(QStringLiteral("2026-07-17 14:00"));
    const auto endedAt = [&](const char *expires) {
        return noticeOf(change(WarningChangeKind::Ended, WarningLevel::Yellow, "2026-07-17 08:00", expires),
                        QStringLiteral("Brno"), now);
    };
    // Thirty minutes after the end is still told, thirty-one is not.
    QVERIFY(endedAt("2026-07-17 13:30"));
    QVERIFY(!endedAt("2026-07-17 13:29"));
    // By the clock alone 22:00 is later than 14:00: the date has to count.
    QVERIFY(!endedAt("2026-07-16 22:00"));
}

QTEST_GUILESS_MAIN(tst_WarningNotices)
#include "tst_warningnotices.moc"
