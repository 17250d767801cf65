#include "viewer/history/HistoryStore.h"
#include "viewer/window/MainWindow.h"
#include "viewer/update/UpdateCycle.h"

#include "platform/ProfileFile.h"
#include "platform/Timer.h"
#include "platform/windowtext/WindowPublisher.h"
#include "tests/support/Controls.h"
#include "tests/support/DownloaderEnvironment.h"
#include "tests/support/Processes.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TrayHost.h"
#include "tests/support/WidgetTestMain.h"
#include "tests/viewer/update/DownloaderRunsEnded.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <memory>

// The whole road of a reading: the window starts the real downloader, which
// fetches the record from a server on 127.0.0.1 and delivers it over the
// session bus into the window's edit. The real program's readings are read
// where a user sees them, in its tray icon's tooltip, through a tray host on
// a bus of this test's own.
class tst_EndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startUpFetchesAndShows_data();
    void startUpFetchesAndShows();
    void periodicUpdateBringsTheNextRecord();
    void startUpKeepsTheReadingOnce();
    void realProgramShowsTheDemoStation();
    void recordsReachOnlyTheRecordEdit_data();
    void recordsReachOnlyTheRecordEdit();

private:
    MainWindow *start(const QByteArray &general);
    // The program and its downloader in the program folder, started there.
    void startRealProgram(QProcess &program);
    // The tooltip of the tray icon of the process, empty while it has none.
    QString toolTipOf(const QProcess &program) const;
    int fetches() const { return int(m_server->requestedPaths().count(QStringLiteral("/zaznam"))); }

    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<platform::WindowPublisher> m_publisher;
    // Up before any tray icon is made.
    TrayHost m_host;
};

void tst_EndToEnd::init()
{
    QFile::remove(platform::settingsFilePath());
    m_server = std::make_unique<TestHttpServer>();
    m_server->route(QStringLiteral("/zaznam"), 200,
                    QStringLiteral("Kopec|270|3||oblačno|-3||Podrobnosti|Zítra hezky.|http://example.org/").toUtf8(),
                    "text/plain; charset=utf-8");
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeDataFile(QStringLiteral("tpl.ini"),
                            "[Main]\n1N=Kopec\n1C=" + m_server->url(QStringLiteral("/zaznam")).toUtf8() + "\n");
}

void tst_EndToEnd::cleanup()
{
    // Downloaders still under way would fail once the station is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!isRunning(QStringLiteral(TEST_BIN_DIR "/zdk")), 30000);
    m_publisher.reset();
    m_window.reset();
    m_folder.reset();
    m_server.reset();
    QFile::remove(platform::settingsFilePath());
}

MainWindow *tst_EndToEnd::start(const QByteArray &general)
{
    QFile file(platform::settingsFilePath());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("[ZiskDat]\nZDK=" TEST_BIN_DIR "/zdk\n[Obecne]\n" + general);
    file.close();
    m_window = std::make_unique<MainWindow>();
    m_publisher = std::make_unique<platform::WindowPublisher>();
    m_publisher->addWindow(m_window.get(), {m_window->recordEdit()});
    m_window->show();
    return m_window.get();
}

void tst_EndToEnd::startUpFetchesAndShows_data()
{
    QTest::addColumn<QByteArray>("general");
    QTest::addColumn<int>("launches");
    QTest::newRow("download at start") << QByteArray("StartOvz=1\n") << 2;
    QTest::newRow("no download at start") << QByteArray("StartOvz=0\n") << 1;
    QTest::newRow("offline") << QByteArray("Offline=1\n") << 0;
}

void tst_EndToEnd::startUpFetchesAndShows()
{
    QFETCH(QByteArray, general);
    QFETCH(int, launches);
    MainWindow *window = start(general);
    QVERIFY(m_publisher->isPublished());
    if (launches == 0) {
        QVERIFY(!part<UpdateCycle>(window)->isWaitingForRecord());
        QVERIFY(!control<platform::Timer>(window, "updateTimer")->enabled());
        QVERIFY(downloadersEnded(window));
        QCOMPARE(fetches(), 0);
        QCOMPARE(control<QToolButton>(window, "updateButton")->text(), QStringLiteral("Ovzdušák2"));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(fetches(), launches, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(control<QToolButton>(window, "updateButton")->text(), QStringLiteral("Kopec"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!part<UpdateCycle>(window)->isWaitingForRecord(), 20000);
    QCOMPARE(control<QLabel>(window, "temperatureLabel")->text(), QStringLiteral("-3°C"));
    QCOMPARE(control<QLabel>(window, "windLabel")->text(), QStringLiteral("270° (3m/s)"));
    QCOMPARE(control<QLineEdit>(window, "recordEdit")->text(), QStringLiteral("Pocasi"));
    QVERIFY(control<platform::Timer>(window, "updateTimer")->enabled());
    QVERIFY(control<QSystemTrayIcon>(window, "trayIcon")->toolTip().startsWith(QStringLiteral("Ovzdušák Kopec\n−3 °C, oblačno\nvítr od jihu, 180°, 3 m/s\n")));
}

void tst_EndToEnd::periodicUpdateBringsTheNextRecord()
{
    MainWindow *window = start("StartOvz=0\n");
    QTRY_COMPARE_WITH_TIMEOUT(control<QToolButton>(window, "updateButton")->text(), QStringLiteral("Kopec"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!part<UpdateCycle>(window)->isWaitingForRecord(), 20000);
    m_server->route(QStringLiteral("/zaznam"), 200, QStringLiteral("Kopec|90|1||jasno|4").toUtf8(), "text/plain; charset=utf-8");
    control<QLineEdit>(window, "updateIntervalEdit")->setText(QStringLiteral("1"));
    for (int tick = 0; tick < 60; ++tick)
        window->onUpdateTick();
    QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(window, "temperatureLabel")->text(), QStringLiteral("4°C"), 20000);
    QCOMPARE(fetches(), 2);
    QCOMPARE(control<QLabel>(window, "cloudinessLabel")->text(), QStringLiteral("jasno"));
}

// The start-up's two updates fetch the same record: the history keeps it once.
void tst_EndToEnd::startUpKeepsTheReadingOnce()
{
    QFile::remove(HistoryStore::defaultPath());
    MainWindow *window = start("StartOvz=1\n");
    QTRY_COMPARE_WITH_TIMEOUT(fetches(), 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!isRunning(QStringLiteral(TEST_BIN_DIR "/zdk")), 30000);
    QVERIFY(downloadersEnded(window));
    QCOMPARE(control<QLabel>(window, "temperatureLabel")->text(), QStringLiteral("-3°C"));
    HistoryStore store;
    QCOMPARE(store.readings(QStringLiteral("Kopec")).size(), 1);
}

void tst_EndToEnd::startRealProgram(QProcess &program)
{
    const QString folder = m_folder->path();
    for (const char *file : {"ovzdusak2", "zdk", "zdk.ini"})
        QVERIFY(QFile::copy(QStringLiteral(TEST_BIN_DIR "/") + QLatin1String(file),
                            folder + u'/' + QLatin1String(file)));
    // One download at start, so that none is still under way when the program
    // and the station are stopped (a downloader that then fails would wait
    // for its error box to be answered).
    QFile settings(folder + QStringLiteral("/ovzdusak2.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Obecne]\nStartOvz=0\n");
    settings.close();
    program.setWorkingDirectory(folder);
    program.start(folder + QStringLiteral("/ovzdusak2"));
    QVERIFY(program.waitForStarted());
}

QString tst_EndToEnd::toolTipOf(const QProcess &program) const
{
    const QString item = m_host.itemOf(program.processId());
    return item.isEmpty() ? QString() : m_host.toolTip(item);
}

// The program as a user runs it, in a program folder of its own, with the
// demo station.
void tst_EndToEnd::realProgramShowsTheDemoStation()
{
    QVERIFY(m_host.isRunning());
    QProcess station;
    station.start(QStringLiteral(TEST_BIN_DIR "/demo-station"), {QStringLiteral("--port"), QStringLiteral("0")});
    QVERIFY(station.waitForReadyRead(10000));
    const QByteArray listening = station.readLine().trimmed();
    const QByteArray address = listening.mid(listening.indexOf("http://"));
    QVERIFY2(address.startsWith("http://127.0.0.1:"), listening.constData());

    m_folder->writeDataFile(QStringLiteral("tpl.ini"), "[Main]\n1N=Sněžka\n1C=" + address + "zaznam/snezka\n");
    m_folder->writeDataFile(QStringLiteral("pwc.ini"), "[Main]\n1N=Kamera\n1C=" + address + "webcam.png\n1T=W\n");
    QProcess program;
    startRealProgram(program);

    QTRY_VERIFY_WITH_TIMEOUT(toolTipOf(program).startsWith(QStringLiteral("Ovzdušák Sněžka\n")), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!isRunning(m_folder->path() + QStringLiteral("/zdk")), 30000);

    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    station.terminate();
    station.waitForFinished(5000);
}

void tst_EndToEnd::recordsReachOnlyTheRecordEdit_data()
{
    QTest::addColumn<QByteArray>("listEntry");
    QTest::addColumn<QString>("firstStation");

    // The station list's current text, and the update button with the
    // station's name, read "Pocasi" like the record edit.
    QTest::newRow("station-list entry named like the edit") << QByteArray("Pocasi") << "Kopec";
    QTest::newRow("station named like the edit, in any case") << QByteArray("Kopec") << "POCASI";
}

// Each record reaches the record edit, whatever the other controls read.
void tst_EndToEnd::recordsReachOnlyTheRecordEdit()
{
    QFETCH(QByteArray, listEntry);
    QFETCH(QString, firstStation);
    QVERIFY(m_host.isRunning());
    m_server->route(QStringLiteral("/zaznam"), 200, (firstStation + QStringLiteral("|270|3||oblačno|-3")).toUtf8(),
                    "text/plain; charset=utf-8");
    const QByteArray address = m_server->url(QStringLiteral("/zaznam")).toUtf8();
    m_folder->writeDataFile(QStringLiteral("tpl.ini"), "[Main]\n1N=" + listEntry + "\n1C=" + address + "\n");
    QProcess program;
    startRealProgram(program);
    QTRY_VERIFY_WITH_TIMEOUT(toolTipOf(program).startsWith(QStringLiteral("Ovzdušák %1\n").arg(firstStation)), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!isRunning(m_folder->path() + QStringLiteral("/zdk")), 30000);

    // The next record, as the next update brings it.
    m_server->route(QStringLiteral("/zaznam"), 200, QStringLiteral("Sněžka|90|1||jasno|4").toUtf8(),
                    "text/plain; charset=utf-8");
    QProcess zdk;
    zdk.setProcessEnvironment(downloaderEnvironment());
    zdk.start(m_folder->path() + QStringLiteral("/zdk"), {m_server->url(QStringLiteral("/zaznam"))});
    QVERIFY(zdk.waitForFinished(30000));
    QCOMPARE(zdk.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(toolTipOf(program).startsWith(QStringLiteral("Ovzdušák Sněžka\n")), 10000);

    program.terminate();
    QVERIFY(program.waitForFinished(10000));
}

WIDGET_TEST_MAIN(tst_EndToEnd)
#include "tst_endtoend.moc"
