/*
 * Checks the HTML that warningsPage draws for a station name, a state of its warnings, a set of
 * colours and a moment. Small builders make the states. The table test reduces each page to plain
 * text and looks for phrases that must be there and phrases that must not, so that a page which
 * cannot know is caught claiming there is no warning. The colour test reads the raw HTML instead,
 * because styles and link targets are lost in plain text.
 */
#include "viewer/warnings/LevelColours.h"
#include "viewer/warnings/WarningsPage.h"

#include "tests/support/PictureCompare.h"
#include "tests/viewer/warnings/MadeWarnings.h"

#include <QTest>
#include <QTextDocument>

using core::warnings::WarningLevel;
using Standing = WarningsForPlace::Standing;

Q_DECLARE_METATYPE(WarningsForPlace)

namespace {

const QString kNow = QStringLiteral("2026-07-17 14:00");

// A state whose ORP is known. An unverified one also carries the reason as its problem; `read`
// false leaves readAt unset, as when no document was ever read.
WarningsForPlace known(bool verified, std::vector<core::warnings::Warning> warnings,
                       std::vector<core::warnings::Warning> outlooks = {}, bool read = true)
{
    WarningsForPlace state;
    state.standing = Standing::Known;
    state.place = StationPlace{49.195, 16.608};
    state.orp = {"6203", "Brno"};
    state.verified = verified;
    state.warnings = {std::move(warnings), std::move(outlooks)};
    // Five minutes before kNow, so "13:55" in a page can only be the time of reading, not the
    // present.
    if (read)
        state.readAt = localMoment(QStringLiteral("2026-07-17 13:55"));
    if (!verified)
        state.problem = QStringLiteral("Bez připojení k internetu: server vystrahy-cr.chmi.cz nelze najít.");
    return state;
}

// Goes through warningsWithoutPlace rather than filling the fields here, so the rows use the state
// as that function builds it.
WarningsForPlace without(Standing standing, const QString &why, std::optional<StationPlace> place = {})
{
    return warningsWithoutPlace(standing, why, place);
}

// Takes its own copy and returns it, so that a constant can be made in one expression.
core::warnings::Warning described(core::warnings::Warning warning, const char *description, const char *instruction)
{
    warning.description = description;
    warning.instruction = instruction;
    return warning;
}

// Began an hour before 14:00 and ends the same day, so the page gives bare hours: "Platí od 13:00
// do 22:00".
const auto kStorm = described(
    madeWarning("Velmi silné bouřky", WarningLevel::Orange, "2026-07-17 13:00", "2026-07-17 22:00"),
    "Očekávají se bouřky s přívalovými srážkami.", "Zajistěte okna a dveře.");
// Lies on the next day, so its times need the date: "od 18. 7. 12:00". Its Yellow level matters to
// levelsInTheirColours, which expects no trace of it.
const auto kOutlook = madeWarning("Výhled jevů", WarningLevel::Yellow, "2026-07-18 12:00", "2026-07-18 23:00");

// Tags vanish and entities become characters again; simplified() then turns line breaks and runs
// of spaces into single spaces. An expected phrase can therefore run across elements, as "Velmi
// silné bouřky oranžová" does from the event to its level.
QString plainText(const QByteArray &page)
{
    QTextDocument document;
    document.setHtml(QString::fromUtf8(page));
    return document.toPlainText().simplified();
}

} // namespace

// The page "Výstrahy" for each state of a place's warnings: it says what
// there is, and never that there is no warning where that is not known.
class tst_WarningsPage : public QObject
{
    Q_OBJECT
private slots:
    void saysWhatIsKnown_data();
    void saysWhatIsKnown();
    void levelsInTheirColours();
};

void tst_WarningsPage::saysWhatIsKnown_data()
{
    QTest::addColumn<QString>("station");
    QTest::addColumn<WarningsForPlace>("state");
    QTest::addColumn<QStringList>("says");
    QTest::addColumn<QStringList>("neverSays");

    // Both phrases would claim that no warning is in force; they are forbidden in the rows where
    // that is not known.
    const QStringList noWarningWords{"žádná výstraha", "neplatí"};
    QTest::newRow("no station chosen")
        << "" << without(Standing::PlaceUnknown, "Není vybrána žádná stanice.")
        << QStringList{"Výstrahy", "Není vybrána žádná stanice."} << noWarningWords;
    QTest::newRow("place not known")
        << "Kopec" << without(Standing::PlaceUnknown, "Parametry stanice neudávají, kde leží.")
        << QStringList{"Výstrahy – Kopec", "Poloha stanice Kopec není známa: výstrahy pro ni nelze určit.",
                       "Parametry stanice neudávají, kde leží.", "3P=49.3387,17.9962"}
        << noWarningWords;
    QTest::newRow("boundaries unreadable")
        << "Kopec" << without(Standing::NoBoundaries, "Soubor hranic ORP nelze přečíst.", StationPlace{49.2, 16.6})
        << QStringList{"Výstrahy nelze určit: Soubor hranic ORP nelze přečíst."} << noWarningWords;
    QTest::newRow("outside the country")
        << "Vídeň" << without(Standing::OutsideOrps, {}, StationPlace{48.2, 16.37})
        << QStringList{"Stanice Vídeň leží mimo Česko (48,2° s. š., 16,37° v. d.)"} << noWarningWords;
    QTest::newRow("first document on its way") << "Brno" << without(Standing::Pending, {}, StationPlace{49.2, 16.6})
                                               << QStringList{"Načítám výstrahy…"} << noWarningWords;
    QTest::newRow("verified, a warning and an outlook")
        << "Brno" << known(true, {kStorm}, {kOutlook})
        << QStringList{"ORP Brno (49,195° s. š., 16,608° v. d.)",
                       "Ověřeno, stav z 13:55.",
                       "Velmi silné bouřky oranžová",
                       "Platí od 13:00 do 22:00",
                       "Očekávají se bouřky s přívalovými srážkami.",
                       "Doporučení: Zajistěte okna a dveře.",
                       "Výhled Předběžná upozornění",
                       "Výhled jevů Očekává se od 18. 7. 12:00 do 18. 7. 23:00",
                       "Zdroj: ČHMÚ, CC BY 4.0 – https://vystrahy-cr.chmi.cz/"}
        << QStringList{"nelze ověřit", "žádná výstraha"};
    // Without outlooks their heading has to be gone too, hence "Výhled" among the forbidden words.
    QTest::newRow("verified, none") << "Brno" << known(true, {})
                                    << QStringList{"Pro ORP Brno nyní neplatí žádná výstraha."}
                                    << QStringList{"nelze ověřit", "Výhled"};
    QTest::newRow("not verified, the last good warning")
        << "Brno" << known(false, {kStorm})
        << QStringList{"Výstrahy nelze ověřit (stav z 13:55)", "Bez připojení k internetu",
                       "poslední platný stav, z 13:55", "Velmi silné bouřky oranžová"}
        << QStringList{"Ověřeno", "žádná výstraha"};
    // noWarningWords cannot serve here: the expected sentence itself contains "žádná výstraha",
    // said of the past. Only the claim about the present, "nyní neplatí", is forbidden.
    QTest::newRow("not verified, no warning in the last good one")
        << "Brno" << known(false, {})
        << QStringList{"Výstrahy nelze ověřit (stav z 13:55)",
                       "V posledním platném stavu pro ORP Brno nebyla žádná výstraha."}
        << QStringList{"nyní neplatí"};
    // With no reading there is no time to name, so even the words "stav z" must be missing, while
    // the reason is still given.
    QTest::newRow("never read") << "Brno" << known(false, {}, {}, false)
                                << QStringList{"Výstrahy nelze ověřit", "Bez připojení k internetu"}
                                << noWarningWords + QStringList{"stav z"};
    // Markup left unescaped would be taken as tags by plainText and disappear, so finding "<i>"
    // and "<b>" in the text shows that the station's name and the event were both escaped. The
    // empty times leave onset and expires unset.
    QTest::newRow("texts of the document stay text")
        << "<i>Brno</i>" << known(true, {madeWarning("<b>Bouřky</b>", WarningLevel::Yellow, "", "")})
        << QStringList{"Výstrahy – <i>Brno</i>", "<b>Bouřky</b> žlutá"} << QStringList();
}

void tst_WarningsPage::saysWhatIsKnown()
{
    QFETCH(QString, station);
    QFETCH(WarningsForPlace, state);
    QFETCH(QStringList, says);
    QFETCH(QStringList, neverSays);
    // The colours are given outright, so the page does not depend on the desktop's palette; kNow
    // must agree with the moment madeWarning used for the upcoming flag.
    const QString text = plainText(warningsPage(station, state, GraphColours::fromPalette(schemePalette(Qt::white, Qt::black)),
                                                localMoment(kNow)));
    for (const QString &words : says)
        QVERIFY2(text.contains(words), qPrintable(words + QStringLiteral(" not in: ") + text));
    // Case is ignored here, unlike above, so that a forbidden phrase is also found at the start of
    // a sentence.
    for (const QString &words : neverSays)
        QVERIFY2(!text.contains(words, Qt::CaseInsensitive), qPrintable(words + QStringLiteral(" in: ") + text));
}

// The level word sits on its colour with the text colour that reads on it;
// an outlook has no colour of a level.
void tst_WarningsPage::levelsInTheirColours()
{
    const QString page = QString::fromUtf8(
        warningsPage(QStringLiteral("Brno"), known(true, {kStorm}, {kOutlook}),
                     GraphColours::fromPalette(schemePalette(QColor(0x23, 0x26, 0x29), Qt::white)), localMoment(kNow)));
    // The end of the style attribute, the level word and the next tag in one piece: this ties both
    // colours to the very element that holds the word.
    const QString orangeBadge = QStringLiteral("background:%1;color:%2\">oranžová<")
                                    .arg(levelColour(WarningLevel::Orange).name(), textOnLevel(WarningLevel::Orange).name());
    QVERIFY2(page.contains(orangeBadge), qPrintable(page));
    // The outlook is the only yellow thing in this state, so neither the word nor the colour may
    // appear.
    QVERIFY(!page.contains(QStringLiteral(">žlutá<")));
    QVERIFY(!page.contains(levelColour(WarningLevel::Yellow).name()));
    QVERIFY(page.contains(QStringLiteral("<a href=\"https://vystrahy-cr.chmi.cz/\">")));
}

QTEST_GUILESS_MAIN(tst_WarningsPage)
#include "tst_warningspage.moc"
