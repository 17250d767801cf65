/*
 * Checks the three short forms of a place's warnings: the tooltip's lines, the text and level of
 * the window's line, and the level of the tray's mark. Each row gives one state and what all three
 * make of it at 14:00, so that they are seen to agree or to differ on purpose. A warning still to
 * come, for instance, colours the line but leaves the tray unmarked.
 */
#include "viewer/warnings/WarningsSummary.h"

#include "tests/viewer/warnings/MadeWarnings.h"

#include <QTest>

using core::warnings::WarningLevel;
using Standing = WarningsForPlace::Standing;

Q_DECLARE_METATYPE(WarningsForPlace)

namespace {

const QString kNow = QStringLiteral("2026-07-17 14:00");

// An empty `readAt` leaves the time of reading unset; the rows pass {} for it where no document
// was read.
WarningsForPlace state(Standing standing, bool verified, std::vector<core::warnings::Warning> warnings,
                       const QString &readAt = QStringLiteral("2026-07-17 13:55"))
{
    WarningsForPlace state;
    state.standing = standing;
    // Place and ORP are filled in for every standing, even PlaceUnknown: those rows still expect
    // silence, so the standing has to decide.
    state.place = StationPlace{49.195, 16.608};
    state.orp = {"6203", "Brno"};
    state.verified = verified;
    state.warnings.warnings = std::move(warnings);
    if (!readAt.isEmpty())
        state.readAt = localMoment(readAt);
    return state;
}

const auto kOrangeStorm = madeWarning("Velmi silné bouřky", WarningLevel::Orange, "2026-07-17 13:00", "2026-07-17 22:00");
// Starts after madeWarning's default 14:00 and so is upcoming: the texts say "od 18:00" and leave
// out its end on the next day.
const auto kYellowWindLater = madeWarning("Silný vítr", WarningLevel::Yellow, "2026-07-17 18:00", "2026-07-18 03:00");

} // namespace

// What the tray's tooltip and mark and the window's line say of a place's
// warnings: the warnings when there are some, that they cannot be verified
// when that is so, and nothing where nothing is to be said.
class tst_WarningsSummary : public QObject
{
    Q_OBJECT
private slots:
    void saysWhatThereIs_data();
    void saysWhatThereIs();
};

void tst_WarningsSummary::saysWhatThereIs_data()
{
    QTest::addColumn<WarningsForPlace>("state");
    QTest::addColumn<QStringList>("toolTip");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("lineLevel");
    QTest::addColumn<int>("mark");

    // Stands for an absent level in the two int columns; a level whose own value is 0 could not be
    // told from it.
    const int none = 0;
    QTest::newRow("place not known") << state(Standing::PlaceUnknown, false, {}, {}) << QStringList() << QString()
                                     << none << none;
    QTest::newRow("outside every ORP") << state(Standing::OutsideOrps, false, {}, {}) << QStringList() << QString()
                                       << none << none;
    QTest::newRow("first document on its way") << state(Standing::Pending, false, {}, {}) << QStringList()
                                               << QString() << none << none;
    QTest::newRow("verified, no warning") << state(Standing::Known, true, {}) << QStringList() << QString() << none
                                          << none;
    // The line names the first warning and counts the rest, here "a další (1)", while the tooltip
    // gives each its own line.
    QTest::newRow("verified, one in force and one to come")
        << state(Standing::Known, true, {kOrangeStorm, kYellowWindLater})
        << QStringList{"Výstraha: Velmi silné bouřky (oranžová) do 22:00", "Výstraha: Silný vítr (žlutá) od 18:00"}
        << "Výstraha: Velmi silné bouřky (oranžová) do 22:00 a další (1)" << int(WarningLevel::Orange)
        << int(WarningLevel::Orange);
    QTest::newRow("verified, only one to come")
        << state(Standing::Known, true, {kYellowWindLater})
        << QStringList{"Výstraha: Silný vítr (žlutá) od 18:00"} << "Výstraha: Silný vítr (žlutá) od 18:00"
        << int(WarningLevel::Yellow) << none;
    QTest::newRow("not verified, the last good warnings")
        << state(Standing::Known, false, {kOrangeStorm})
        << QStringList{"Výstrahy nelze ověřit (stav z 13:55)", "Výstraha: Velmi silné bouřky (oranžová) do 22:00"}
        << "Výstrahy nelze ověřit (stav z 13:55) – Výstraha: Velmi silné bouřky (oranžová) do 22:00"
        << int(WarningLevel::Orange) << int(WarningLevel::Orange);
    // There is a text but no warning behind it, so the line is shown without a level.
    QTest::newRow("not verified, no warning in the last good one")
        << state(Standing::Known, false, {}) << QStringList{"Výstrahy nelze ověřit (stav z 13:55)"}
        << "Výstrahy nelze ověřit (stav z 13:55)" << none << none;
    // Same as the row above but without a time of reading, so the "(stav z …)" part falls away.
    QTest::newRow("never read") << state(Standing::Known, false, {}, {}) << QStringList{"Výstrahy nelze ověřit"}
                                << "Výstrahy nelze ověřit" << none << none;
}

void tst_WarningsSummary::saysWhatThereIs()
{
    QFETCH(WarningsForPlace, state);
    QFETCH(QStringList, toolTip);
    QFETCH(QString, line);
    QFETCH(int, lineLevel);
    QFETCH(int, mark);
    const auto now = localMoment(kNow);
    QCOMPARE(warningsToolTipLines(state, now), toolTip);
    const auto content = warningsLineContent(state, now);
    // An empty `line` in a row means no content at all. Without this comparison a missing content
    // would skip the checks below and pass unnoticed.
    QCOMPARE(content.has_value(), !line.isEmpty());
    if (content) {
        QCOMPARE(content->text, line);
        QCOMPARE(content->level ? int(*content->level) : 0, lineLevel);
    }
    // Gets no `now`, unlike the two calls above: whether a warning is in force has to come from
    // the state itself, where madeWarning has set `upcoming`.
    const auto markLevel = trayMarkLevel(state);
    QCOMPARE(markLevel ? int(*markLevel) : 0, mark);
}

QTEST_GUILESS_MAIN(tst_WarningsSummary)
#include "tst_warningssummary.moc"
