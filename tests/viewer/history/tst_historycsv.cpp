/*
 * Checks the text of the exported history and the file written from it, in both CSV forms. One
 * table gives a reading and the row it must become; rows() compares it first with historyCsv() in
 * memory and then with what writeHistoryCsv() leaves on disk. The expected times carry an offset,
 * so the time zone is fixed before any row runs.
 */
#include "viewer/history/HistoryCsv.h"

#include "platform/Error.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

class tst_HistoryCsv : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rows_data();
    void rows();
    void unwritableFileSaysWhy();
};

void tst_HistoryCsv::initTestCase()
{
    qputenv("TZ", "Europe/Prague");
    // The C library takes up the changed TZ only when told to; without a fixed zone the expected
    // offsets would depend on the machine.
    tzset();
}

void tst_HistoryCsv::rows_data()
{
    const QDateTime winter(QDate(2026, 12, 16), QTime(5, 0), Qt::UTC);
    const QDateTime summer(QDate(2026, 7, 1), QTime(5, 0), Qt::UTC);
    QTest::addColumn<CsvForm>("form");
    QTest::addColumn<Reading>("reading");
    QTest::addColumn<QString>("row");
    const CsvForm czech = CsvForm::CzechSpreadsheet;
    const CsvForm comma = CsvForm::Comma;
    // The history keeps the record's angle (counter-clockwise from east); the
    // file has where the wind comes from, clockwise from north: 270 is a south wind.
    QTest::newRow("every value, local winter time")
        << comma << Reading{winter, QStringLiteral("Kopec"), -3.5, 270, 4.2, QStringLiteral("polojasno")}
        << "2026-12-16T06:00:00+01:00,Kopec,-3.5,180,4.2,polojasno";
    // The angle becomes 450 less its value, within a full circle: 90 gives 360, thus 0, a north
    // wind, and 270 gives 180. In July 5:00 UTC is 7:00 local time.
    QTest::newRow("summer time") << comma
                                 << Reading{summer, QStringLiteral("Údolí"), 21, 90, 0, QStringLiteral("jasno")}
                                 << "2026-07-01T07:00:00+02:00,Údolí,21,0,0,jasno";
    // A missing value leaves its field empty but keeps the separators, so the columns stay in
    // place.
    QTest::newRow("values the record did not give")
        << comma << Reading{winter, QStringLiteral("Kopec"), std::nullopt, std::nullopt, std::nullopt, {}}
        << "2026-12-16T06:00:00+01:00,Kopec,,,,";
    // Quotes inside a quoted text are doubled, and a line break may stay as it is between them.
    QTest::newRow("commas and quotes are quoted")
        << comma << Reading{winter, QStringLiteral("Brno, \"Kraví hora\""), 1, 0, 1, QStringLiteral("déšť\nsníh")}
        << "2026-12-16T06:00:00+01:00,\"Brno, \"\"Kraví hora\"\"\",1,90,1,\"déšť\nsníh\"";
    // An apostrophe in front makes the cell plain text. The first one is quoted only because it
    // contains quotes itself.
    QTest::newRow("a text a spreadsheet would run")
        << comma << Reading{winter, QStringLiteral("=HYPERLINK(\"x\")"), 1, 0, 1, QStringLiteral("@jasno")}
        << "2026-12-16T06:00:00+01:00,\"'=HYPERLINK(\"\"x\"\")\",1,90,1,'@jasno";
    QTest::newRow("Czech: semicolons and decimal commas")
        << czech << Reading{winter, QStringLiteral("Kopec"), -3.5, 270, 4.2, QStringLiteral("polojasno")}
        << "2026-12-16T06:00:00+01:00;Kopec;-3,5;180;4,2;polojasno";
    QTest::newRow("Czech: a comma in a text needs no quotes, a semicolon does")
        << czech << Reading{summer, QStringLiteral("Brno, Kraví hora"), 21, 90, 0, QStringLiteral("jasno; větrno")}
        << "2026-07-01T07:00:00+02:00;Brno, Kraví hora;21;0;0;\"jasno; větrno\"";
    QTest::newRow("Czech: values the record did not give")
        << czech << Reading{winter, QStringLiteral("Kopec"), std::nullopt, std::nullopt, std::nullopt, {}}
        << "2026-12-16T06:00:00+01:00;Kopec;;;;";
}

void tst_HistoryCsv::rows()
{
    QFETCH(CsvForm, form);
    QFETCH(Reading, reading);
    QFETCH(QString, row);
    QString header = QStringLiteral("čas,stanice,teplota (°C),směr větru odkud (° od severu),rychlost větru (m/s),oblačnost\r\n");
    // A spreadsheet knows UTF-8 by its byte order mark.
    if (form == CsvForm::CzechSpreadsheet)
        header = QChar(0xFEFF) + header.replace(u',', u';');
    QCOMPARE(historyCsv({reading}, form), (header + row + QStringLiteral("\r\n")).toUtf8());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("historie.csv"));
    // Two readings show that the header is written once and that each row has its own line end.
    writeHistoryCsv(path, {reading, reading}, form);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), (header + row + QStringLiteral("\r\n") + row + QStringLiteral("\r\n")).toUtf8());
}

void tst_HistoryCsv::unwritableFileSaysWhy()
{
    QTemporaryDir dir;
    // The subfolder is not created, so opening the file must fail.
    const QString path = dir.filePath(QStringLiteral("chybí/historie.csv"));
    try {
        writeHistoryCsv(path, {}, CsvForm::CzechSpreadsheet);
        QFAIL("A file in a missing folder was written");
    } catch (const platform::Error &error) {
        QVERIFY2(error.message().startsWith(QStringLiteral("Historii nelze uložit do %1: ").arg(path)),
                 qPrintable(error.message()));
        // The fixed words around the path take 27 characters, so more than 30 means that a reason
        // of at least four follows.
        QVERIFY(error.message().size() > path.size() + 30);
    }
}

QTEST_APPLESS_MAIN(tst_HistoryCsv)
#include "tst_historycsv.moc"
