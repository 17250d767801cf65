/*
 * Follows weather records through the real main window: from its record field into the history
 * file, and from there into the graph page and the exported CSV. Each test gets a data folder, a
 * program folder and a settings file of its own. start() builds the window apart from init(), so a
 * test can first prepare the history file. Records go in through deliver(), and results are read
 * from the web view, from the written file or through a second HistoryStore on the same path.
 */
#include "viewer/history/HistoryStore.h"
#include "viewer/window/MainWindow.h"
#include "viewer/page/PageView.h"

#include "platform/ProfileFile.h"
#include "platform/web/WebBrowser.h"
#include "tests/support/Controls.h"
#include "tests/support/DialogAnswerer.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <memory>

// The window keeps every record in the history file of the user's data
// folder (a folder of the test's own), draws the graph from it in the web
// view and exports it.
class tst_History : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void graphShowsTheKeptRecordsAndFollowsThePageTimer();
    void exportWritesTheStationsHistory_data();
    void exportWritesTheStationsHistory();
    void brokenHistoryNeverStopsTheDisplay();
    void onlyReadingsOfANamedStationAreKept();

private:
    void start();
    // Putting text into the field is enough to have it taken as a record. Its parts are name, wind
    // direction, wind speed, one left empty here, cloudiness and temperature:
    // "Kopec|250|5||jasno|4" is kept as 250, 5, jasno and 4.
    void deliver(const QString &record) { control<QLineEdit>(m_window, "recordEdit")->setText(record); }
    QString historyPath() const
    {
        return m_dataHome->filePath(QStringLiteral("ovzdusak2/historie.sqlite"));
    }
    QString pageText() const;

    std::unique_ptr<QTemporaryDir> m_dataHome;
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void tst_History::init()
{
    m_dataHome = std::make_unique<QTemporaryDir>();
    // Has to be set before start() builds the window, so that the history lands in the test's
    // folder and not in the user's own.
    qputenv("XDG_DATA_HOME", m_dataHome->path().toLocal8Bit());
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeDataFile(QStringLiteral("tpl.ini"), "[Main]\n1N=Kopec\n1C=http://127.0.0.1:9/kopec\n");
}

void tst_History::cleanup()
{
    // The window goes before the folders it works in, so it is not left running on deleted files.
    m_window.reset();
    m_folder.reset();
    m_dataHome.reset();
    // Settings left behind would reach the next test.
    QFile::remove(platform::settingsFilePath());
}

void tst_History::start()
{
    // Written first, so that the settings are in place when the window is built.
    m_folder->writeSettings("[Obecne]\nStartOvz=0\n");
    m_window = std::make_unique<MainWindow>();
    m_window->show();
}

QString tst_History::pageText() const
{
    QString text;
    bool done = false;
    control<platform::WebBrowser>(m_window, "webView")->readPageText([&](const QString &plain) {
        text = plain;
        done = true;
    });
    return QTest::qWaitFor([&done] { return done; }, 10000) ? text : QStringLiteral("(no text came)");
}

void tst_History::graphShowsTheKeptRecordsAndFollowsThePageTimer()
{
    start();
    deliver(QStringLiteral("Kopec|270|3||oblačno|-2"));
    deliver(QStringLiteral("Kopec|250|5||jasno|4"));
    {
        // The block ends the test's own store before the window goes on to draw from the same
        // file.
        HistoryStore store(historyPath());
        const QList<Reading> kept = store.readings(QStringLiteral("Kopec"));
        // Checked before indexing. The readings come oldest first, so kept[1] is the second record
        // delivered.
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept[1].temperature, std::optional<double>(4));
        QCOMPARE(kept[1].windDirection, std::optional<int>(250));
        QCOMPARE(kept[1].windSpeed, std::optional<double>(5));
        QCOMPARE(kept[1].cloudiness, QStringLiteral("jasno"));
    }

    auto *webView = control<platform::WebBrowser>(m_window, "webView");
    QSignalSpy loaded(webView, &platform::WebBrowser::loadFinished);
    control<QAction>(m_window, "temperatureGraphAction")->trigger();
    // The test for an empty list guards last(), as the condition is already evaluated before the
    // first signal has come.
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && loaded.last().first().toBool(), 20000);
    QString text = pageText();
    QVERIFY2(text.contains(QStringLiteral("Graf teplot – Kopec")), qPrintable(text));
    // Of the kept temperatures -2 and 4 the first is the lowest and the second the newest.
    QVERIFY(text.contains(QStringLiteral("Minimum -2 °C")));
    QVERIFY(text.contains(QStringLiteral("nyní 4 °C")));

    // The page timer reloads it like any page, drawn anew from the history.
    deliver(QStringLiteral("Kopec|250|5||jasno|7"));
    // Without clearing, the signal of the first load would satisfy the wait below at once.
    loaded.clear();
    // Calls the timer's slot directly, so the test need not wait for the interval.
    part<PageView>(m_window)->onRefreshTick();
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 20000);
    text = pageText();
    QVERIFY2(text.contains(QStringLiteral("nyní 7 °C")), qPrintable(text));
}

void tst_History::exportWritesTheStationsHistory_data()
{
    QTest::addColumn<QString>("filter");
    // The first string is the whole header. The others are only the ends of their lines, since a
    // line starts with the time of delivery, which differs on every run.
    QTest::addColumn<QStringList>("rows");
    // The dialog's first filter is the one chosen unless the user picks another.
    QTest::newRow("as offered: for a Czech spreadsheet")
        << QString() << QStringList{QStringLiteral("\uFEFFčas;stanice;teplota (°C);směr větru odkud (° od severu);rychlost větru (m/s);oblačnost"),
                                    QStringLiteral(";Kopec;-2;180;3;oblačno"), QStringLiteral(";Kopec;4,5;200;5,5;jasno")};
    QTest::newRow("commas chosen")
        << QStringLiteral("CSV s čárkami a desetinnou tečkou (*.csv)")
        << QStringList{QStringLiteral("čas,stanice,teplota (°C),směr větru odkud (° od severu),rychlost větru (m/s),oblačnost"),
                       QStringLiteral(",Kopec,-2,180,3,oblačno"), QStringLiteral(",Kopec,4.5,200,5.5,jasno")};
}

void tst_History::exportWritesTheStationsHistory()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, rows);
    start();
    // Another station's record, which must stay out of the file: the export is for Kopec, the last
    // station delivered.
    deliver(QStringLiteral("Údolí|90|1||mlha|0"));
    deliver(QStringLiteral("Kopec|270|3||oblačno|-2"));
    deliver(QStringLiteral("Kopec|250|5,5||jasno|4,5"));

    const QString target = m_folder->path() + QStringLiteral("/export.csv");
    auto *dialog = control<QFileDialog>(m_window, "historyExportDialog");
    QString proposed;
    // Set up before the action is triggered, because the answer has to be given while the dialog
    // is open. Returning false reports that the dialog could not be answered.
    DialogAnswerer answerer(dialog, [&](QDialog *) {
        // Read before the typed path replaces the proposal.
        proposed = dialog->selectedFiles().value(0);
        if (!filter.isEmpty()) {
            auto *filters = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            if (!filters || filters->findText(filter) < 0)
                return false;
            filters->setCurrentIndex(filters->findText(filter));
            // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice and
            // which the file dialog listens to; without it the filter would not change.
            emit filters->activated(filters->currentIndex());
        }
        return typeFileNameAndPressEnter(dialog, target);
    });
    control<QAction>(m_window, "exportHistoryAction")->trigger();
    QVERIFY2(answerer.answeredInTime(), qPrintable(answerer.failure()));

    QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("historie Kopec.csv"));
    QFile csv(target);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // Read as bytes: decoding would drop a byte order mark.
    const QByteArray bytes = csv.readAll();
    // The last line ends with a line break too, and the empty piece after it is skipped.
    const QStringList written = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), rows[0].startsWith(QChar(0xFEFF)));
    // The header and Kopec's two readings; a third reading would be the one from Údolí.
    QCOMPARE(written.size(), 3);
    // The decoded text has lost its mark, so it is cut from the expected header as well.
    QCOMPARE(written[0], rows[0].mid(rows[0].startsWith(QChar(0xFEFF)) ? 1 : 0));
    QVERIFY2(written[1].endsWith(rows[1]), qPrintable(written[1]));
    QVERIFY2(written[2].endsWith(rows[2]), qPrintable(written[2]));
}

void tst_History::brokenHistoryNeverStopsTheDisplay()
{
    // The window has not run yet, so the folder for the file has to be made here.
    QVERIFY(QDir().mkpath(QFileInfo(historyPath()).absolutePath()));
    QFile garbage(historyPath());
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, '\x5a'));
    garbage.close();
    start();

    // In place before the first record, so that a message box opened from here on would be
    // counted.
    ModalAnswerer answerer;
    // The warning is required as well as hidden: Qt Test fails the test if it does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("file is not a database")));
    deliver(QStringLiteral("Kopec|270|3||oblačno|-2"));
    deliver(QStringLiteral("Kopec|250|5||jasno|4"));
    QCOMPARE(control<QLabel>(m_window, "temperatureLabel")->text(), QStringLiteral("4°C"));
    // The field has returned to its resting text, so the record was handled to its end in spite of
    // the failed write.
    QCOMPARE(control<QLineEdit>(m_window, "recordEdit")->text(), QStringLiteral("Pocasi"));

    // The graph says what is wrong instead of drawing.
    auto *webView = control<platform::WebBrowser>(m_window, "webView");
    QSignalSpy loaded(webView, &platform::WebBrowser::loadFinished);
    control<QAction>(m_window, "temperatureGraphAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 20000);
    QVERIFY(pageText().contains(QStringLiteral("Historii teplot nelze přečíst")));
    QCOMPARE(answerer.boxes().size(), 0);
}

// Blank lines a script left before the record are no part of the name, and a
// record without a name (from any program on the bus) is shown but not kept.
void tst_History::onlyReadingsOfANamedStationAreKept()
{
    start();
    deliver(QStringLiteral("\n\r\nKopec|270|3||oblačno|-2"));
    deliver(QStringLiteral("|250|5||jasno|4"));
    deliver(QStringLiteral("  \n|250|5||jasno|6"));
    HistoryStore store(historyPath());
    QCOMPARE(store.readings(QStringLiteral("Kopec")).size(), 1);
    // The nameless records came later and still do not count as the newest station.
    QCOMPARE(store.newestStation(), QStringLiteral("Kopec"));
    QCOMPARE(store.readings(QString()).size(), 0);
}

WIDGET_TEST_MAIN(tst_History)
#include "tst_history.moc"
