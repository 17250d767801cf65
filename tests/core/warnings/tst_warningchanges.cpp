/*
 * Checks what a user is told when one list of warnings replaces another. The first test compares
 * lists built by hand around a fixed moment; the second reads two fixtures, picks each place's
 * warnings with warningsForOrp and compares those. Both pass the old list, the new list and the
 * moment to changesBetween, and turn the result into lines of text. The comparison is of whole
 * lists, so the order of changes and the absence of extra ones are tested too.
 */
#include "core/warnings/DocumentReader.h"
#include "core/warnings/WarningChanges.h"

#include "WarningsTestSupport.h"

#include <QTest>

using core::warnings::changesBetween;
using core::warnings::Warning;
using core::warnings::WarningChange;
using core::warnings::WarningChangeKind;
using core::warnings::WarningLevel;

using Warnings = std::vector<Warning>;
// Lets a table column hold a whole list of warnings and QFETCH take it out again. The macro has to
// stand outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(Warnings)

namespace {

// The moment the changes are looked at; warnings are placed in minutes from it.
const QDateTime kNow = QDateTime(QDate(2026, 7, 17), QTime(15, 0), Qt::UTC);

// A missing number of minutes stays missing, which stands for a warning without that onset or end.
// It is not the same as 0, which is kNow itself.
std::optional<core::warnings::Moment> minutesFromNow(std::optional<int> minutes)
{
    if (!minutes)
        return std::nullopt;
    return momentOf(kNow.addSecs(*minutes * 60));
}

// Builds a warning as warningsForOrp would hand it over, without a document. Onset and end are
// minutes from kNow; the phenomenon is given apart from the event, because the event's name may
// change with the level.
Warning warning(const char *event, const char *phenomenon, WarningLevel level, std::optional<int> onset,
                std::optional<int> expires, const char *description = "")
{
    Warning made;
    made.event = event;
    made.phenomenon = phenomenon;
    made.level = level;
    made.onset = minutesFromNow(onset);
    made.expires = minutesFromNow(expires);
    // Has to agree with the onset, since nothing else sets it here. An onset of 60 is still to
    // come; 0, a negative one or none at all counts as in force.
    made.upcoming = onset && *onset > 0;
    made.description = description;
    return made;
}

const WarningLevel yellow = WarningLevel::Yellow;
const WarningLevel orange = WarningLevel::Orange;
const WarningLevel red = WarningLevel::Red;

// The leading :: is needed. Inside this namespace the name shown finds the overloads for changes
// and hides the global one that takes a warning.
QString shown(const WarningChange &change)
{
    // There is no default case, so a compiler can warn here when a new kind is added. The previous
    // level is read for Rose alone, which relies on changesBetween having set it for that kind.
    switch (change.kind) {
    case WarningChangeKind::Appeared:
        return QStringLiteral("appeared ") + ::shown(change.warning);
    case WarningChangeKind::Rose:
        return QStringLiteral("rose from ") + levelText(*change.previousLevel) + u' ' + ::shown(change.warning);
    case WarningChangeKind::Ended:
        return QStringLiteral("ended ") + ::shown(change.warning);
    case WarningChangeKind::Cancelled:
        return QStringLiteral("cancelled ") + ::shown(change.warning);
    }
    return {};
}

// Keeps the order in which the changes came, so the tables check that as well.
QStringList shown(const std::vector<WarningChange> &changes)
{
    QStringList lines;
    for (const auto &change : changes)
        lines << shown(change);
    return lines;
}

// Like the reader in the place tests, but for a fixture of any name, because the update is
// compared with the morning's document. A reading without a document ends the run with the
// reader's message.
core::warnings::WarningsDocument fixtureDocument(const QString &name, const QDateTime &base)
{
    auto reading = core::warnings::readWarningsDocument(filledFixture(name, base).toStdString());
    if (!reading.document)
        qFatal("%s", reading.problem.c_str());
    return std::move(*reading.document);
}

} // namespace

class tst_WarningChanges : public QObject
{
    Q_OBJECT

private slots:
    void onlyWhatAUserMustKnow_data();
    void onlyWhatAUserMustKnow();
    void eachPlaceAcrossARealUpdate_data();
    void eachPlaceAcrossARealUpdate();
};

void tst_WarningChanges::onlyWhatAUserMustKnow_data()
{
    QTest::addColumn<Warnings>("before");
    QTest::addColumn<Warnings>("after");
    QTest::addColumn<QStringList>("changes");

    const Warning storms = warning("Silné bouřky", "IX", yellow, -60, 240);
    const Warning heat = warning("Silná zátěž teplem", "III", yellow, -30, 90);
    const Warning fire = warning("Zvýšené nebezpečí požárů", "XI", yellow, -600, std::nullopt);

    QTest::newRow("nothing, twice") << Warnings{} << Warnings{} << QStringList{};
    QTest::newRow("unchanged across fetches") << Warnings{storms, heat} << Warnings{storms, heat} << QStringList{};
    // Onset, end and text are no identity: the same phenomenon at the same level over overlapping
    // time is the same warning, and restating it is no news.
    QTest::newRow("reissued: new onset, new text")
        << Warnings{storms} << Warnings{warning("Silné bouřky", "IX", yellow, 0, 240, "Upřesněno.")} << QStringList{};
    QTest::newRow("appeared") << Warnings{} << Warnings{warning("Silný vítr", "II", yellow, 60, 300)}
                              << QStringList{"appeared žlutá Silný vítr (později)"};
    QTest::newRow("another phenomenon beside one")
        << Warnings{storms} << Warnings{storms, heat} << QStringList{"appeared žlutá Silná zátěž teplem"};
    // The phenomenon matches, but the first storms end at 240 minutes and the others begin at
    // 1440. With such a gap between them they are a new warning, not a continuation.
    QTest::newRow("the same phenomenon again another day")
        << Warnings{storms} << Warnings{storms, warning("Silné bouřky", "IX", yellow, 1440, 1800)}
        << QStringList{"appeared žlutá Silné bouřky (později)"};
    // One yellow warning becomes two blocks. The orange one is told as a rise; the yellow one from
    // 120 to 240 minutes continues what was already known and must not be told as new.
    QTest::newRow("rose, and goes on lower later") << Warnings{storms}
                                                   << Warnings{warning("Velmi silné bouřky", "IX", orange, 0, 120),
                                                               warning("Silné bouřky", "IX", yellow, 120, 240)}
                                                   << QStringList{"rose from žlutá oranžová Velmi silné bouřky"};
    QTest::newRow("went down a level") << Warnings{warning("Velmi silné bouřky", "IX", orange, -60, 240)}
                                       << Warnings{storms} << QStringList{};
    // The old period ends at the minute the new one begins. Touching is enough to go on; without
    // that rule this would give an end and a new warning at once.
    QTest::newRow("goes on in the next period")
        << Warnings{warning("Silné bouřky", "IX", yellow, -300, 0)}
        << Warnings{warning("Silné bouřky", "IX", yellow, 0, 300)} << QStringList{};
    // Neither has an end, so there is no expiry to compare. A missing end has to count as reaching
    // past the new onset.
    QTest::newRow("without an end, restated")
        << Warnings{fire} << Warnings{warning("Zvýšené nebezpečí požárů", "XI", yellow, 0, std::nullopt)}
        << QStringList{};
    QTest::newRow("ran out") << Warnings{warning("Silná zátěž teplem", "III", yellow, -300, -5)} << Warnings{}
                             << QStringList{"ended žlutá Silná zátěž teplem"};
    // An end equal to the moment of comparison has been reached, so the warning ended and was not
    // cancelled. The heat in the next row had 90 minutes left, which makes its absence a
    // cancellation.
    QTest::newRow("ran out this very second") << Warnings{warning("Silná zátěž teplem", "III", yellow, -300, 0)}
                                              << Warnings{} << QStringList{"ended žlutá Silná zátěž teplem"};
    QTest::newRow("called off before its end")
        << Warnings{heat} << Warnings{} << QStringList{"cancelled žlutá Silná zátěž teplem"};
    QTest::newRow("one to come called off") << Warnings{warning("Silný vítr", "II", yellow, 60, 300)} << Warnings{}
                                            << QStringList{"cancelled žlutá Silný vítr (později)"};
    // What the new list brings comes first, in its order, and what is gone from the old list
    // follows. The storms are told once, as a rise, although their event has another name at the
    // red level.
    QTest::newRow("all at once, in order")
        << Warnings{warning("Velmi silné bouřky", "IX", orange, -10, 110), heat}
        << Warnings{warning("Extrémně silné bouřky", "IX", red, 0, 110), warning("Silný vítr", "II", yellow, 60, 300)}
        << QStringList{"rose from oranžová červená Extrémně silné bouřky", "appeared žlutá Silný vítr (později)",
                       "cancelled žlutá Silná zátěž teplem"};
}

// The moment is the same kNow the warnings were placed around; with the real clock the rows would
// change their meaning as time passes.
void tst_WarningChanges::onlyWhatAUserMustKnow()
{
    QFETCH(Warnings, before);
    QFETCH(Warnings, after);
    QFETCH(QStringList, changes);
    QCOMPARE(shown(changesBetween(before, after, momentOf(kNow))), changes);
}

// The morning's document and its update, with a new identifier and every
// warning restated from the time of the update.
void tst_WarningChanges::eachPlaceAcrossARealUpdate_data()
{
    QTest::addColumn<QString>("orp");
    QTest::addColumn<QStringList>("changes");

    QTest::newRow("Blansko: restated, nothing to tell") << "6201" << QStringList{};
    // The fire warning that Brno also has is not mentioned. The heat is gone before its end, so it
    // is told as cancelled and not as ended.
    QTest::newRow("Brno: storms rose to red, heat called off")
        << "6203"
        << QStringList{"rose from oranžová červená Extrémně silné bouřky", "cancelled žlutá Silná zátěž teplem"};
    // Storms moved to an earlier onset at an unchanged level are not told. The wind alone is.
    QTest::newRow("Plzeň: storms come sooner, wind is new")
        << "3209" << QStringList{"appeared žlutá Silný vítr (později)"};
    QTest::newRow("Praha: none before or after") << "1100" << QStringList{};
}

void tst_WarningChanges::eachPlaceAcrossARealUpdate()
{
    QFETCH(QString, orp);
    QFETCH(QStringList, changes);
    const QDateTime base = wholeSecondNow();
    // Both documents are filled from one base and judged at one moment, so the differences come
    // from their contents and not from the clock.
    const auto now = momentOf(base);
    const auto morning = fixtureDocument(QStringLiteral("storm-day.xml"), base);
    const auto update = fixtureDocument(QStringLiteral("storm-day-update.xml"), base);
    // Makes sure that the update is another document by its identifier. If warnings were matched
    // by document, the restated ones for Blansko would be told as new.
    QVERIFY(morning.identifier != update.identifier);
    const auto before = core::warnings::warningsForOrp(morning, orp.toStdString(), now).warnings;
    const auto after = core::warnings::warningsForOrp(update, orp.toStdString(), now).warnings;
    QCOMPARE(shown(changesBetween(before, after, now)), changes);
    // Fetched again, the same document tells nothing.
    QCOMPARE(shown(changesBetween(after, after, now)), QStringList{});
}

QTEST_APPLESS_MAIN(tst_WarningChanges)
#include "tst_warningchanges.moc"
