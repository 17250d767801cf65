/*
 * Checks which warnings a place is shown at a given moment, and at what level. The table-driven
 * tests feed either the storm-day fixture or a document built by hand to warningsForOrp and
 * compare the lines made from its result with the expected Czech text. Fixture times are laid out
 * around a base moment taken once per test, and the same base, shifted where needed, is the moment
 * asked about, so results do not depend on when the tests run. The last test calls levelOf
 * directly, without a document or a place.
 */
#include "core/warnings/DocumentReader.h"
#include "core/warnings/PlaceWarnings.h"

#include "WarningsTestSupport.h"

#include <QTest>

using core::warnings::highestLevelInForce;
using core::warnings::levelOf;
using core::warnings::readWarningsDocument;
using core::warnings::WarningInfo;
using core::warnings::WarningLevel;
using core::warnings::WarningsDocument;
using core::warnings::warningsForOrp;

namespace {

// Fills the fixture's times from base and reads it. A fixture that does not parse ends the whole
// run through qFatal with the reader's own message, so the document is dereferenced only when
// there is one.
WarningsDocument stormDay(const QDateTime &base)
{
    auto reading = readWarningsDocument(filledFixture(QStringLiteral("storm-day.xml"), base).toStdString());
    if (!reading.document)
        qFatal("%s", reading.problem.c_str());
    return std::move(*reading.document);
}

// A missing level becomes the text "none", so that rows can hold plain strings. Warnings still to
// come do not count: the Plzeň row lists a later yellow warning and still expects "none".
QString highestShown(const std::vector<core::warnings::Warning> &warnings)
{
    const auto level = highestLevelInForce(warnings);
    return level ? levelText(*level) : QStringLiteral("none");
}

} // namespace

// Qt Test runs the private slots as tests and takes the slot named like a test plus _data as its
// table. A renamed test needs its _data slot renamed with it, or its QFETCH calls find no columns.
class tst_PlaceWarnings : public QObject
{
    Q_OBJECT

private slots:
    void eachPlaceGetsItsOwn_data();
    void eachPlaceGetsItsOwn();
    void theMomentDecidesWhatIsInForce_data();
    void theMomentDecidesWhatIsInForce();
    void aCancellingMessageLeavesNothing();
    void theBlocksEndDecides_data();
    void theBlocksEndDecides();
    void aWarningKeepsItsPhenomenonAcrossLevels_data();
    void aWarningKeepsItsPhenomenonAcrossLevels();
    void theLevelComesFromAwarenessElseSeverity_data();
    void theLevelComesFromAwarenessElseSeverity();
};

void tst_PlaceWarnings::eachPlaceGetsItsOwn_data()
{
    QTest::addColumn<QString>("orp");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("outlooks");
    QTest::addColumn<QString>("highest");

    // Order matters in these lists. Warnings in force come first, higher levels before lower, and
    // the one marked "později" follows although it is as yellow as the heat. Outlooks are kept in
    // a list of their own and have no part in the highest level.
    QTest::newRow("Blansko: in force, the highest first, then what comes later")
        << "6201"
        << QStringList{"oranžová Velmi silné bouřky", "žlutá Silná zátěž teplem", "žlutá Silné bouřky (později)"}
        << QStringList{"žlutá Výhled jevů (později)"} << "oranžová";
    // Both yellow warnings are in force, so the level cannot order them; the fire warning began
    // earlier and goes first. It has no end, which must not be taken for one that has passed.
    QTest::newRow("Brno: a warning without an end stays, older first at one level")
        << "6203"
        << QStringList{"oranžová Velmi silné bouřky", "žlutá Zvýšené nebezpečí požárů", "žlutá Silná zátěž teplem"}
        << QStringList{} << "oranžová";
    QTest::newRow("Plzeň: the storms that ran out are gone, the next are to come")
        << "3209" << QStringList{"žlutá Silné bouřky (později)"} << QStringList{"žlutá Výhled jevů (později)"}
        << "none";
    QTest::newRow("Praha: placeholders, and a warning in English alone")
        << "1100" << QStringList{} << QStringList{} << "none";
    QTest::newRow("a code no area names") << "9999" << QStringList{} << QStringList{} << "none";
    // "620" begins both "6201" and "6203", so a match by prefix or substring would wrongly find
    // warnings here.
    QTest::newRow("a prefix of a code is not the code") << "620" << QStringList{} << QStringList{} << "none";
}

void tst_PlaceWarnings::eachPlaceGetsItsOwn()
{
    QFETCH(QString, orp);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, outlooks);
    QFETCH(QString, highest);
    // Taken once and used both to fill the fixture and as the moment asked about. Two separate
    // readings of the clock could fall on different seconds and move the boundaries.
    const QDateTime base = wholeSecondNow();
    const auto place = warningsForOrp(stormDay(base), orp.toStdString(), momentOf(base));
    QCOMPARE(shown(place.warnings), warnings);
    QCOMPARE(shown(place.outlooks), outlooks);
    QCOMPARE(highestShown(place.warnings), highest);
}

// Blansko's warnings as the clock goes on over one document: the orange
// storms end at +110 minutes, just as the yellow ones begin.
void tst_PlaceWarnings::theMomentDecidesWhatIsInForce_data()
{
    // Offset in seconds from the fixture's base; negative values lie before it.
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QStringList>("warnings");

    // At -31 minutes nothing has begun, so all three lines carry "později". The orange storms
    // still lead, as the level also orders warnings that are yet to come.
    QTest::newRow("before the heat began")
        << -31 * 60
        << QStringList{"oranžová Velmi silné bouřky (později)", "žlutá Silná zátěž teplem (později)",
                       "žlutá Silné bouřky (později)"};
    // The orange storms begin at -10 minutes exactly. The onset belongs to the warning's time, so
    // the mark "později" is gone at that very second.
    QTest::newRow("at the onset it is in force")
        << -10 * 60
        << QStringList{"oranžová Velmi silné bouřky", "žlutá Silná zátěž teplem", "žlutá Silné bouřky (později)"};
    QTest::newRow("the heat has expired")
        << 90 * 60 << QStringList{"oranžová Velmi silné bouřky", "žlutá Silné bouřky (později)"};
    // The end does not belong to the warning's time: at 6600 seconds the orange storms are out and
    // the yellow ones, which begin at the same second, are in. One storm line is expected, with
    // neither an overlap nor a gap.
    QTest::newRow("at its expiry a warning is over, the next begins") << 110 * 60 << QStringList{"žlutá Silné bouřky"};
    // Together with the next row this pins the end to the second: at 24599 the storms are still
    // shown, at 24600 the list is empty.
    QTest::newRow("a second before its expiry") << 410 * 60 - 1 << QStringList{"žlutá Silné bouřky"};
    QTest::newRow("all over") << 410 * 60 << QStringList{};
}

// The document is filled from the unshifted base and only the moment asked about moves. Shifting
// both would cancel out and give the same list in every row.
void tst_PlaceWarnings::theMomentDecidesWhatIsInForce()
{
    QFETCH(int, seconds);
    QFETCH(QStringList, warnings);
    const QDateTime base = wholeSecondNow();
    QCOMPARE(shown(warningsForOrp(stormDay(base), "6201", momentOf(base.addSecs(seconds))).warnings), warnings);
}

// The one document holds the whole state: a message that cancels leaves no
// warning, whatever blocks it still carries.
void tst_PlaceWarnings::aCancellingMessageLeavesNothing()
{
    // The first check proves that Brno has warnings in this document, so the empty lists further
    // down can only come from the changed message type. The blocks themselves are left as they
    // were.
    const QDateTime base = wholeSecondNow();
    WarningsDocument document = stormDay(base);
    QVERIFY(!warningsForOrp(document, "6203", momentOf(base)).warnings.empty());
    document.messageType = "Cancel";
    const auto place = warningsForOrp(document, "6203", momentOf(base));
    QVERIFY(place.warnings.empty());
    QVERIFY(place.outlooks.empty());
}

// Minutes from now, or none, of a block's onset, expiry and eventEndingTime.
void tst_PlaceWarnings::theBlocksEndDecides_data()
{
    // The times are QVariant because a table cell must be able to say "no time": a default-made
    // QVariant is invalid, which is distinct from 0, meaning this very moment.
    QTest::addColumn<QVariant>("onset");
    QTest::addColumn<QVariant>("expires");
    QTest::addColumn<QVariant>("eventEnds");
    QTest::addColumn<QStringList>("warnings");

    const QVariant none;
    const QStringList heat{"žlutá Vysoké teploty"};
    QTest::newRow("the ending time for a missing expiry") << QVariant(-60) << none << QVariant(60) << heat;
    // With no expiry the ending time decides, and 0 minutes is already over, by the same rule as
    // for an expiry.
    QTest::newRow("the ending time has passed") << QVariant(-60) << none << QVariant(0) << QStringList{};
    // The expiry is reached now while the ending time is an hour away. Taking the later of the
    // two, or the ending time first, would still show the heat.
    QTest::newRow("the expiry wins over the ending time")
        << QVariant(-60) << QVariant(0) << QVariant(60) << QStringList{};
    QTest::newRow("no end at all: until a later document") << QVariant(-60) << none << none << heat;
    QTest::newRow("no onset: in force") << none << QVariant(60) << none << heat;
    // Onset and expiry both lie ahead, at 120 and 60 minutes, so neither has passed. The block
    // must still be dropped, since there is no moment at which it would be in force.
    QTest::newRow("expires before it begins") << QVariant(120) << QVariant(60) << none << QStringList{};
}

void tst_PlaceWarnings::theBlocksEndDecides()
{
    QFETCH(QVariant, onset);
    QFETCH(QVariant, expires);
    QFETCH(QVariant, eventEnds);
    QFETCH(QStringList, warnings);
    const QDateTime base = wholeSecondNow();
    // Turns a cell into an optional moment: an invalid QVariant gives no value, while -60 gives
    // the moment 3600 seconds before base.
    const auto at = [&](const QVariant &minutes) {
        return minutes.isValid() ? std::optional(momentOf(base.addSecs(minutes.toInt() * 60))) : std::nullopt;
    };
    // No awareness level is set, so the expected yellow comes from the severity "Moderate". The
    // language and the place's code are needed too, for the block to be picked for 6203.
    WarningInfo heat;
    heat.language = "cs";
    heat.event = "Vysoké teploty";
    heat.severity = "Moderate";
    heat.orpCodes = {"6203"};
    heat.onset = at(onset);
    heat.expires = at(expires);
    heat.eventEnds = at(eventEnds);
    // The members are given by position, so a change of their order in WarningsDocument has to be
    // followed here. The type "Update" matters, as a cancelling message would leave no warnings.
    const WarningsDocument document{"1", "chmi@chmi.cz", std::nullopt, "Actual", "Update", "", {heat}};
    QCOMPARE(shown(warningsForOrp(document, "6203", momentOf(base)).warnings), warnings);
}

// What tells a restated or risen warning from a new one.
void tst_PlaceWarnings::aWarningKeepsItsPhenomenonAcrossLevels_data()
{
    QTest::addColumn<QString>("eventCode");
    QTest::addColumn<QString>("awarenessType");
    QTest::addColumn<QString>("phenomenon");

    // The phenomenon is the part of the code before the dot: "IX.2" gives "IX". The part after it
    // is left out, so storms that change level keep their identity.
    QTest::newRow("the SIVS group") << "IX.2"
                                    << "3; Thunderstorm"
                                    << "IX";
    QTest::newRow("no SIVS code: the awareness type") << ""
                                                      << "3; Thunderstorm"
                                                      << "3";
    // "IX" has no dot and is not accepted as a group by itself. The number before the semicolon of
    // the awareness type is used, as if there were no code.
    QTest::newRow("a code without a group: the awareness type") << "IX"
                                                                << "3; Thunderstorm"
                                                                << "3";
    QTest::newRow("neither: the event") << ""
                                        << ""
                                        << "Silné bouřky";
}

// The block has neither onset nor end, so it is in force at whatever moment the test runs. Its
// language is "cs-CZ", not the plain "cs" used above, and it must be picked as Czech all the same.
void tst_PlaceWarnings::aWarningKeepsItsPhenomenonAcrossLevels()
{
    QFETCH(QString, eventCode);
    QFETCH(QString, awarenessType);
    QFETCH(QString, phenomenon);
    WarningInfo storms;
    storms.language = "cs-CZ";
    storms.event = "Silné bouřky";
    storms.severity = "Moderate";
    storms.orpCodes = {"6203"};
    storms.eventCode = eventCode.toStdString();
    storms.awarenessType = awarenessType.toStdString();
    const WarningsDocument document{"1", "chmi@chmi.cz", std::nullopt, "Actual", "Update", "", {storms}};
    const auto warnings = warningsForOrp(document, "6203", momentOf(wholeSecondNow())).warnings;
    // QCOMPARE leaves the test on a mismatch, so the element below is reached only when there is
    // exactly one.
    QCOMPARE(warnings.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(warnings[0].phenomenon), phenomenon);
}

void tst_PlaceWarnings::theLevelComesFromAwarenessElseSeverity_data()
{
    QTest::addColumn<QString>("awareness");
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QString>("level");

    QTest::newRow("yellow") << "2; yellow; Moderate"
                            << "Moderate"
                            << "žlutá";
    QTest::newRow("orange") << "3; orange; Severe"
                            << "Severe"
                            << "oranžová";
    QTest::newRow("red") << "4; red; Extreme"
                         << "Extreme"
                         << "červená";
    // A readable green level settles the matter. Falling back to the severity would turn
    // "Moderate" into a yellow warning.
    QTest::newRow("green is no warning") << "1; green; Minor"
                                         << "Moderate"
                                         << "none";
    // The two sources disagree here: "Moderate" alone would give yellow, and the leading 3 gives
    // orange.
    QTest::newRow("awareness wins over severity") << "3; orange; Severe"
                                                  << "Moderate"
                                                  << "oranžová";
    QTest::newRow("no awareness: severity") << ""
                                            << "Severe"
                                            << "oranžová";
    // The text has no leading number, so it counts as absent and "Extreme" decides. The colour
    // word is not read, or the result would be orange.
    QTest::newRow("unreadable awareness: severity") << "oranžová"
                                                    << "Extreme"
                                                    << "červená";
    QTest::newRow("minor severity alone") << ""
                                          << "Minor"
                                          << "none";
    QTest::newRow("neither") << ""
                             << ""
                             << "none";
}

// levelOf looks at one block alone, so neither a language nor a place's code is set. An empty
// optional means that the block is no warning at all.
void tst_PlaceWarnings::theLevelComesFromAwarenessElseSeverity()
{
    QFETCH(QString, awareness);
    QFETCH(QString, severity);
    QFETCH(QString, level);
    WarningInfo info;
    info.awarenessLevel = awareness.toStdString();
    info.severity = severity.toStdString();
    const auto found = levelOf(info);
    QCOMPARE(found ? levelText(*found) : QStringLiteral("none"), level);
}

QTEST_APPLESS_MAIN(tst_PlaceWarnings)
#include "tst_placewarnings.moc"
