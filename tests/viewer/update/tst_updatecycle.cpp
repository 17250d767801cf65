#include "viewer/window/MainWindow.h"
#include "viewer/update/UpdateCycle.h"

#include "platform/ProfileFile.h"
#include "platform/StatusBar.h"
#include "platform/Timer.h"
#include "tests/support/Controls.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"
#include "tests/viewer/update/DownloaderRunsEnded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <memory>

// The update action starts a recording script in place of the downloader, so
// every launch and its arguments can be checked.
class tst_UpdateCycle : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void stationParametersBecomeArguments_data();
    void stationParametersBecomeArguments();
    void downloaderNamedWithoutAFolder();
    void startUpLaunches_data();
    void startUpLaunches();
    void periodicUpdate_data();
    void periodicUpdate();
    void tickCountsAndShowsTheClock();
    void ageIsTheRealTimeSinceTheRecord_data();
    void ageIsTheRealTimeSinceTheRecord();
    void updateActionWaits();
    void offlineStartsNothing();
    void offlineSwitchesTheTimersAndCaption();
    void waitingGivesUpAfterATime();
    void arrowKeysInTheStationListSelect();

private:
    MainWindow *start(const QByteArray &settings = {});
    void deliverRecord() { control<QLineEdit>(m_window, "recordEdit")->setText(QStringLiteral("S|0|1||jasno|5")); }

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void tst_UpdateCycle::init()
{
    m_folder = std::make_unique<ProgramFolder>();
    QVERIFY(m_folder->isValid());
    m_folder->writeDataFile(QStringLiteral("tpl.ini"),
                            "[Main]\n1N=Kopec\n1C=http://127.0.0.1:9/kopec\n2N=Údolí\n2C=http://127.0.0.1:9/udoli W \"/tmp/a b.txt\"\n");
}

void tst_UpdateCycle::cleanup()
{
    m_window.reset();
    m_folder.reset();
    QFile::remove(platform::settingsFilePath());
}

MainWindow *tst_UpdateCycle::start(const QByteArray &settings)
{
    m_folder->writeSettings(settings);
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    return m_window.get();
}

void tst_UpdateCycle::stationParametersBecomeArguments_data()
{
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QString>("arguments");
    QTest::newRow("one address") << QByteArray("http://127.0.0.1:9/a?b=1&c=2") << "[http://127.0.0.1:9/a?b=1&c=2]";
    QTest::newRow("file fallback with a quoted name") << QByteArray("http://x/r W \"/tmp/moje data/r.txt\"")
                                                      << "[http://x/r] [W] [/tmp/moje data/r.txt]";
    QTest::newRow("unquoted words stay apart") << QByteArray("u W /tmp/a b") << "[u] [W] [/tmp/a] [b]";
    QTest::newRow("empty quotes are skipped") << QByteArray("\"\" u") << "[u]";
    QTest::newRow("shell characters are plain text") << QByteArray("u;touch$IFS/tmp/x `id` $(id)")
                                                     << "[u;touch$IFS/tmp/x] [`id`] [$(id)]";
    // No downloader is started without parameters: the list's fault is told instead.
    QTest::newRow("empty station") << QByteArray() << "";
    QTest::newRow("blank station") << QByteArray("  ") << "";
}

void tst_UpdateCycle::stationParametersBecomeArguments()
{
    QFETCH(QByteArray, parameters);
    QFETCH(QString, arguments);
    m_folder->writeDataFile(QStringLiteral("tpl.ini"), "[Main]\n1N=Stanice\n1C=" + parameters + "\n");
    MainWindow *window = start("[Obecne]\nStartOvz=0\n");
    if (arguments.isEmpty()) {
        const QString reason = QStringLiteral("Stanice č. 1 nemá v seznamu stanic „%1/Data/tpl.ini“ adresu (klíč 1C).")
                                   .arg(QDir::currentPath());
        QTRY_VERIFY(control<QSystemTrayIcon>(window, "trayIcon")->toolTip().endsWith(u'\n' + reason));
        QVERIFY(downloadersEnded(window));
        QCOMPARE(m_folder->recordedStarts(), QStringList());
        return;
    }
    QTRY_COMPARE(m_folder->recordedStarts(), QStringList{arguments});
}

// A bare name is the program in the current folder, before any on PATH.
void tst_UpdateCycle::downloaderNamedWithoutAFolder()
{
    QFile settings(platform::settingsFilePath());
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[ZiskDat]\nZDK=recorder.sh\n[Obecne]\nStartOvz=0\n");
    settings.close();
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QTRY_COMPARE(m_folder->recordedStarts(), QStringList{"[http://127.0.0.1:9/kopec]"});
}

void tst_UpdateCycle::startUpLaunches_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QString>("caption");
    QTest::newRow("first run: station selection and the start option")
        << QByteArray() << QStringList{"[http://127.0.0.1:9/kopec]", "[http://127.0.0.1:9/kopec]"} << "Ovzdušák2";
    QTest::newRow("start option cleared") << QByteArray("[Obecne]\nStartOvz=0\n")
                                          << QStringList{"[http://127.0.0.1:9/kopec]"} << "Ovzdušák2";
    QTest::newRow("stored station, hexadecimal") << QByteArray("[Main]\nOnLineOvz=0x1\n[Obecne]\nStartOvz=0\n")
                                                 << QStringList{"[http://127.0.0.1:9/udoli] [W] [/tmp/a b.txt]"}
                                                 << "Ovzdušák2";
    // No station is selected: no downloader is started without parameters.
    QTest::newRow("stored station beyond the list") << QByteArray("[Main]\nOnLineOvz=7\n[Obecne]\nStartOvz=0\n")
                                                    << QStringList{} << "Ovzdušák2";
    QTest::newRow("offline") << QByteArray("[Obecne]\nOffline=1\n") << QStringList{} << "Ovzdušák2 [Offline]";
}

void tst_UpdateCycle::startUpLaunches()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, starts);
    QFETCH(QString, caption);
    MainWindow *window = start(settings);
    QCOMPARE(window->windowTitle(), caption);
    QVERIFY(downloadersEnded(window));
    QCOMPARE(m_folder->recordedStarts(), starts);
}

void tst_UpdateCycle::periodicUpdate_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<int>("firstUpdateTick");
    QTest::newRow("1 minute") << "1" << 60;
    QTest::newRow("negative works like its size") << "-2" << 120;
    QTest::newRow("hexadecimal") << "$2" << 120;
    QTest::newRow("0 gives no update") << "0" << 0;
    QTest::newRow("not a number gives no update") << "půl" << 0;
    QTest::newRow("seconds beyond 32 bits give no update") << "35791395" << 0;
}

void tst_UpdateCycle::periodicUpdate()
{
    QFETCH(QString, minutes);
    QFETCH(int, firstUpdateTick);
    MainWindow *window = start("[Obecne]\nStartOvz=0\n[Main]\nOvzInt=" + minutes.toUtf8() + "\n");
    QTRY_COMPARE(m_folder->recordedStarts().size(), 1);
    deliverRecord();
    QVERIFY(control<platform::Timer>(window, "updateTimer")->enabled());

    ModalAnswerer answerer;
    for (int tick = 1; tick <= 150; ++tick) {
        window->onUpdateTick();
        if (firstUpdateTick && tick % firstUpdateTick == 0) {
            QVERIFY(!control<QToolButton>(window, "updateButton")->isEnabled());
            QVERIFY(!control<platform::Timer>(window, "updateTimer")->enabled());
            QVERIFY(control<QSystemTrayIcon>(window, "trayIcon")->toolTip().endsWith(QStringLiteral("\nAktualizuji…, údaj před chvílí")));
            deliverRecord();
        } else {
            QVERIFY2(control<QToolButton>(window, "updateButton")->isEnabled(), qPrintable(QString::number(tick)));
        }
    }
    QCOMPARE(part<UpdateCycle>(window)->tickCount(), 150);
    QCOMPARE(answerer.boxes().size(), 0);
    QTRY_COMPARE(m_folder->recordedStarts().size(), 1 + (firstUpdateTick ? 150 / firstUpdateTick : 0));
}

void tst_UpdateCycle::tickCountsAndShowsTheClock()
{
    FakeClock clock;
    MainWindow *window = start("[Obecne]\nStartOvz=0\n");
    deliverRecord();
    for (int tick = 1; tick <= 3; ++tick) {
        clock.advanceSeconds(1);
        window->onUpdateTick();
    }
    QCOMPARE(control<QLabel>(window, "ageLabel")->text(), QStringLiteral("3"));
    QVERIFY(!control<platform::StatusBar>(window, "statusBar")->panelText(0).isEmpty());
    deliverRecord();
    QCOMPARE(control<QLabel>(window, "ageLabel")->text(), QStringLiteral("0"));
}

// The age goes on while the tick stands still: an update that waits for its
// record, or offline mode.
void tst_UpdateCycle::ageIsTheRealTimeSinceTheRecord_data()
{
    QTest::addColumn<bool>("offline");
    QTest::newRow("waiting for a record") << false;
    QTest::newRow("offline") << true;
}

void tst_UpdateCycle::ageIsTheRealTimeSinceTheRecord()
{
    QFETCH(bool, offline);
    FakeClock clock;
    MainWindow *window = start("[Obecne]\nStartOvz=0\n");
    deliverRecord();
    clock.advanceSeconds(20);
    window->onUpdateTick();
    QCOMPARE(control<QLabel>(window, "ageLabel")->text(), QStringLiteral("20"));

    if (offline)
        control<QCheckBox>(window, "offlineCheck")->setChecked(true);
    else
        control<QToolButton>(window, "updateButton")->click();
    QVERIFY(!control<platform::Timer>(window, "updateTimer")->enabled());
    clock.advanceSeconds(322);
    QTRY_COMPARE(control<QLabel>(window, "ageLabel")->text(), QStringLiteral("342"));
    QCOMPARE(part<UpdateCycle>(window)->tickCount(), 1);
}

void tst_UpdateCycle::updateActionWaits()
{
    MainWindow *window = start("[Obecne]\nStartOvz=0\n");
    deliverRecord();
    QVERIFY(control<platform::Timer>(window, "updateTimer")->enabled());
    control<QAction>(window, "updateAction")->trigger();
    QVERIFY(!control<QToolButton>(window, "updateButton")->isEnabled());
    QVERIFY(!control<platform::Timer>(window, "updateTimer")->enabled());
    QVERIFY(part<UpdateCycle>(window)->isWaitingForRecord());
    // The menu items still work while waiting: each starts one more download.
    control<QAction>(window, "trayUpdateAction")->trigger();
    QTRY_COMPARE(m_folder->recordedStarts().size(), 3);
    deliverRecord();
    QVERIFY(!part<UpdateCycle>(window)->isWaitingForRecord());
    QVERIFY(control<QToolButton>(window, "updateButton")->isEnabled());
}

void tst_UpdateCycle::offlineStartsNothing()
{
    MainWindow *window = start("[Obecne]\nStartOvz=0\nOffline=1\n");
    control<QSystemTrayIcon>(window, "trayIcon")->setToolTip(QStringLiteral("před"));
    control<QToolButton>(window, "updateButton")->click();
    control<QAction>(window, "updateAction")->trigger();
    control<QAction>(window, "trayUpdateAction")->trigger();
    control<QComboBox>(window, "stationCombo")->setCurrentIndex(1);
    emit control<QComboBox>(window, "stationCombo")->activated(1);
    QCOMPARE(part<UpdateCycle>(window)->stationParameters(), QStringLiteral("http://127.0.0.1:9/udoli W \"/tmp/a b.txt\""));
    QVERIFY(control<QToolButton>(window, "updateButton")->isEnabled());
    QCOMPARE(control<QSystemTrayIcon>(window, "trayIcon")->toolTip(), QStringLiteral("před"));
    QVERIFY(!part<UpdateCycle>(window)->isWaitingForRecord());
    QVERIFY(downloadersEnded(window));
    QCOMPARE(m_folder->recordedStarts(), QStringList());

    // A late record restarts the tick, but its periodic update does nothing.
    control<QLineEdit>(window, "updateIntervalEdit")->setText(QStringLiteral("1"));
    deliverRecord();
    for (int tick = 0; tick < 60; ++tick)
        window->onUpdateTick();
    QVERIFY(control<QToolButton>(window, "updateButton")->isEnabled());
}

void tst_UpdateCycle::offlineSwitchesTheTimersAndCaption()
{
    MainWindow *window = start("[Obecne]\nStartOvz=0\n");
    QVERIFY(control<platform::Timer>(window, "pageRefreshTimer")->enabled());
    control<QCheckBox>(window, "offlineCheck")->setChecked(true);
    QCOMPARE(window->windowTitle(), QStringLiteral("Ovzdušák2 [Offline]"));
    QVERIFY(!control<platform::Timer>(window, "updateTimer")->enabled());
    QVERIFY(!control<platform::Timer>(window, "pageRefreshTimer")->enabled());

    control<QCheckBox>(window, "noPageRefreshCheck")->setChecked(true);
    control<QCheckBox>(window, "offlineCheck")->setChecked(false);
    QCOMPARE(window->windowTitle(), QStringLiteral("Ovzdušák2"));
    QVERIFY(control<platform::Timer>(window, "updateTimer")->enabled());
    QVERIFY(control<platform::Timer>(window, "pageRefreshTimer")->enabled());
    // Still waiting for the start-up record: the button stays off.
    QVERIFY(!control<QToolButton>(window, "updateButton")->isEnabled());
}

void tst_UpdateCycle::waitingGivesUpAfterATime()
{
    MainWindow *window = start("[Obecne]\nStartOvz=0\n");
    QVERIFY(part<UpdateCycle>(window)->isWaitingForRecord());
    auto *wait = window->findChild<QTimer *>(QStringLiteral("recordWait"));
    QVERIFY(wait);
    QCOMPARE(wait->interval(), UpdateCycle::kRecordWaitMs);
    QCOMPARE(UpdateCycle::kRecordWaitMs, 90000);
    wait->start(1);
    QTRY_VERIFY(control<QSystemTrayIcon>(window, "trayIcon")->toolTip().startsWith(QStringLiteral("Ovzdušák2\nZatím žádné měření\nAktualizace se nezdařila (")));
    QVERIFY(control<platform::Timer>(window, "updateTimer")->enabled());
    QVERIFY(control<QToolButton>(window, "updateButton")->isEnabled());
    QCOMPARE(control<QToolButton>(window, "updateButton")->text(), QStringLiteral("Ovzdušák2"));
    // Before the first record there is no age to count.
    window->onUpdateTick();
    QCOMPARE(control<QLabel>(window, "ageLabel")->text(), QString());
    QCOMPARE(control<QLabel>(window, "ageCaption")->text(), QStringLiteral("Zatím žádné měření"));
}

void tst_UpdateCycle::arrowKeysInTheStationListSelect()
{
    MainWindow *window = start("[Obecne]\nStartOvz=0\n");
    QTRY_COMPARE(m_folder->recordedStarts().size(), 1);
    control<QComboBox>(window, "stationCombo")->setFocus();
    QTest::keyClick(control<QComboBox>(window, "stationCombo"), Qt::Key_Down);
    QCOMPARE(control<QComboBox>(window, "stationCombo")->currentIndex(), 1);
    // Downloaders run side by side: each start is awaited before the next.
    QTRY_COMPARE(m_folder->recordedStarts().size(), 2);
    QTest::keyClick(control<QComboBox>(window, "stationCombo"), Qt::Key_Up);
    QTRY_COMPARE(m_folder->recordedStarts(),
                 (QStringList{"[http://127.0.0.1:9/kopec]", "[http://127.0.0.1:9/udoli] [W] [/tmp/a b.txt]",
                              "[http://127.0.0.1:9/kopec]"}));
}

WIDGET_TEST_MAIN(tst_UpdateCycle)
#include "tst_updatecycle.moc"
