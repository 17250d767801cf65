/*
 * Checks the Czech wording for a warning's period and for warnings that could not be verified.
 * Rows hold moments as "yyyy-MM-dd HH:mm" text, and the current moment is passed in too, so the
 * results do not hang on the clock. The _data methods fill the rows, and the test of the same name
 * turns them into values and compares the texts.
 */
#include "viewer/warnings/WarningTexts.h"

#include "tests/viewer/warnings/MadeWarnings.h"

#include <QTest>

using core::warnings::WarningLevel;

// The times of warnings as the tray, the window and the page give them.
class tst_WarningTexts : public QObject
{
    Q_OBJECT
private slots:
    void periodsInLocalTime_data();
    void periodsInLocalTime();
    void unverifiedSaysSinceWhen_data();
    void unverifiedSaysSinceWhen();
};

void tst_WarningTexts::periodsInLocalTime_data()
{
    QTest::addColumn<QString>("onset");
    QTest::addColumn<QString>("expires");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("whole");

    QTest::newRow("in force, ends today")
        << "2026-07-17 13:00" << "2026-07-17 22:00" << "2026-07-17 14:00"
        << "Výstraha: Silné bouřky (žlutá) do 22:00" << "od 13:00 do 22:00";
    // A moment on another day than now gets its date: now is 17 July, so the end reads "18. 7.
    // 6:00", while the onset stays "13:00".
    QTest::newRow("in force, ends after midnight")
        << "2026-07-17 13:00" << "2026-07-18 06:00" << "2026-07-17 14:00"
        << "Výstraha: Silné bouřky (žlutá) do 18. 7. 6:00" << "od 13:00 do 18. 7. 6:00";
    QTest::newRow("began yesterday") << "2026-07-16 20:00" << "2026-07-17 08:30" << "2026-07-17 01:00"
                                     << "Výstraha: Silné bouřky (žlutá) do 8:30" << "od 16. 7. 20:00 do 8:30";
    // An empty expires stands for a warning without an end.
    QTest::newRow("without an end") << "2026-07-10 08:00" << "" << "2026-07-17 14:00"
                                    << "Výstraha: Silné bouřky (žlutá) do odvolání" << "od 10. 7. 8:00 do odvolání";
    QTest::newRow("to come today") << "2026-07-17 16:30" << "2026-07-17 22:00" << "2026-07-17 14:00"
                                   << "Výstraha: Silné bouřky (žlutá) od 16:30" << "od 16:30 do 22:00";
    // The year is added once it differs from now's: seen from 31 December 2026, both ends carry
    // 2027.
    QTest::newRow("to come next year")
        << "2027-01-02 08:00" << "2027-01-02 20:00" << "2026-12-31 23:00"
        << "Výstraha: Silné bouřky (žlutá) od 2. 1. 2027 8:00" << "od 2. 1. 2027 8:00 do 2. 1. 2027 20:00";
    QTest::newRow("in winter time") << "2026-12-01 13:00" << "2026-12-01 22:00" << "2026-12-01 14:00"
                                    << "Výstraha: Silné bouřky (žlutá) do 22:00" << "od 13:00 do 22:00";
}

void tst_WarningTexts::periodsInLocalTime()
{
    QFETCH(QString, onset);
    QFETCH(QString, expires);
    QFETCH(QString, now);
    QFETCH(QString, line);
    QFETCH(QString, whole);
    const auto warning = madeWarning("Silné bouřky", WarningLevel::Yellow, onset, expires, now);
    QCOMPARE(warningLine(warning, localMoment(now)), line);
    QCOMPARE(wholePeriodText(warning, localMoment(now)), whole);
}

void tst_WarningTexts::unverifiedSaysSinceWhen_data()
{
    QTest::addColumn<QString>("readAt");
    QTest::addColumn<QString>("text");
    QTest::newRow("never read") << "" << "Výstrahy nelze ověřit";
    QTest::newRow("read today") << "2026-07-17 13:20" << "Výstrahy nelze ověřit (stav z 13:20)";
    QTest::newRow("read yesterday") << "2026-07-16 23:50" << "Výstrahy nelze ověřit (stav z 16. 7. 23:50)";
}

void tst_WarningTexts::unverifiedSaysSinceWhen()
{
    QFETCH(QString, readAt);
    QFETCH(QString, text);
    // An empty cell becomes nullopt, the case where no reading time can be named in brackets.
    const auto read = readAt.isEmpty() ? std::nullopt : std::optional(localMoment(readAt));
    QCOMPARE(unverifiedText(read, localMoment(QStringLiteral("2026-07-17 14:00"))), text);
}

// Texts need no widgets, so a core application without a display is enough.
QTEST_GUILESS_MAIN(tst_WarningTexts)
#include "tst_warningtexts.moc"
