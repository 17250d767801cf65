#include "viewer/TMain.h"

#include "platform/ProfileFile.h"
#include "platform/StatusBar.h"
#include "platform/Timer.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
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
    void startUpLaunches_data();
    void startUpLaunches();
    void periodicUpdate_data();
    void periodicUpdate();
    void tickCountsAndShowsTheClock();
    void updateActionWaits();
    void offlineStartsNothing();
    void offlineSwitchesTheTimersAndCaption();
    void waitingGivesUpAfterATime();
    void arrowKeysInTheStationListSelect();

private:
    TMain *start(const QByteArray &settings = {});
    void deliverRecord() { m_window->Pocasi->setText(QStringLiteral("S|0|1||jasno|5")); }

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<TMain> m_window;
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

TMain *tst_UpdateCycle::start(const QByteArray &settings)
{
    m_folder->writeSettings(settings);
    m_window = std::make_unique<TMain>();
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
    QTest::newRow("empty station") << QByteArray() << "";
}

void tst_UpdateCycle::stationParametersBecomeArguments()
{
    QFETCH(QByteArray, parameters);
    QFETCH(QString, arguments);
    m_folder->writeDataFile(QStringLiteral("tpl.ini"), "[Main]\n1N=Stanice\n1C=" + parameters + "\n");
    start("[Obecne]\nStartOvz=0\n");
    QTRY_COMPARE(m_folder->recordedStarts(), QStringList{arguments});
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
    QTest::newRow("stored station beyond the list") << QByteArray("[Main]\nOnLineOvz=7\n[Obecne]\nStartOvz=0\n")
                                                    << QStringList{""} << "Ovzdušák2";
    QTest::newRow("offline") << QByteArray("[Obecne]\nOffline=1\n") << QStringList{} << "Ovzdušák2 [Offline]";
}

void tst_UpdateCycle::startUpLaunches()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, starts);
    QFETCH(QString, caption);
    TMain *window = start(settings);
    QCOMPARE(window->windowTitle(), caption);
    QTRY_COMPARE(m_folder->recordedStarts().size(), starts.size());
    QTest::qWait(200);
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
    TMain *window = start("[Obecne]\nStartOvz=0\n[Main]\nOvzInt=" + minutes.toUtf8() + "\n");
    QTRY_COMPARE(m_folder->recordedStarts().size(), 1);
    deliverRecord();
    QVERIFY(window->Timer1->enabled());

    ModalAnswerer answerer;
    for (int tick = 1; tick <= 150; ++tick) {
        window->Timer1Timer();
        if (firstUpdateTick && tick % firstUpdateTick == 0) {
            QVERIFY(!window->SpeedButton1->isEnabled());
            QVERIFY(!window->Timer1->enabled());
            QCOMPARE(window->TrayIcon1->toolTip(), QStringLiteral("Aktualizuji..."));
            deliverRecord();
        } else {
            QVERIFY2(window->SpeedButton1->isEnabled(), qPrintable(QString::number(tick)));
        }
    }
    QCOMPARE(window->tickCount(), 150);
    QCOMPARE(answerer.boxes().size(), 0);
    QTRY_COMPARE(m_folder->recordedStarts().size(), 1 + (firstUpdateTick ? 150 / firstUpdateTick : 0));
}

void tst_UpdateCycle::tickCountsAndShowsTheClock()
{
    TMain *window = start("[Obecne]\nStartOvz=0\n");
    deliverRecord();
    for (int tick = 1; tick <= 3; ++tick)
        window->Timer1Timer();
    QCOMPARE(window->Label6->text(), QStringLiteral("3"));
    QVERIFY(!window->StatusBar->panelText(0).isEmpty());
    deliverRecord();
    QCOMPARE(window->Label6->text(), QStringLiteral("0"));
}

void tst_UpdateCycle::updateActionWaits()
{
    TMain *window = start("[Obecne]\nStartOvz=0\n");
    deliverRecord();
    QVERIFY(window->Timer1->enabled());
    window->Aktualizovat1->trigger();
    QVERIFY(!window->SpeedButton1->isEnabled());
    QVERIFY(!window->Timer1->enabled());
    QVERIFY(window->isWaitingForRecord());
    // The menu items still work while waiting: each starts one more download.
    window->TrayAktualizovat1->trigger();
    QTRY_COMPARE(m_folder->recordedStarts().size(), 3);
    deliverRecord();
    QVERIFY(!window->isWaitingForRecord());
    QVERIFY(window->SpeedButton1->isEnabled());
}

void tst_UpdateCycle::offlineStartsNothing()
{
    TMain *window = start("[Obecne]\nStartOvz=0\nOffline=1\n");
    window->TrayIcon1->setToolTip(QStringLiteral("před"));
    window->SpeedButton1->click();
    window->Aktualizovat1->trigger();
    window->TrayAktualizovat1->trigger();
    window->ComboBox1->setCurrentIndex(1);
    emit window->ComboBox1->activated(1);
    QCOMPARE(window->stationParameters(), QStringLiteral("http://127.0.0.1:9/udoli W \"/tmp/a b.txt\""));
    QVERIFY(window->SpeedButton1->isEnabled());
    QCOMPARE(window->TrayIcon1->toolTip(), QStringLiteral("před"));
    QTest::qWait(200);
    QCOMPARE(m_folder->recordedStarts(), QStringList());

    // A late record restarts the tick, but its periodic update does nothing.
    window->Edit1->setText(QStringLiteral("1"));
    deliverRecord();
    for (int tick = 0; tick < 60; ++tick)
        window->Timer1Timer();
    QVERIFY(window->SpeedButton1->isEnabled());
}

void tst_UpdateCycle::offlineSwitchesTheTimersAndCaption()
{
    TMain *window = start("[Obecne]\nStartOvz=0\n");
    QVERIFY(window->Timer2->enabled());
    window->CheckBox2->setChecked(true);
    QCOMPARE(window->windowTitle(), QStringLiteral("Ovzdušák2 [Offline]"));
    QVERIFY(!window->Timer1->enabled());
    QVERIFY(!window->Timer2->enabled());

    window->CheckBox6->setChecked(true);
    window->CheckBox2->setChecked(false);
    QCOMPARE(window->windowTitle(), QStringLiteral("Ovzdušák2"));
    QVERIFY(window->Timer1->enabled());
    QVERIFY(window->Timer2->enabled());
    // Still waiting for the start-up record: the button stays off.
    QVERIFY(!window->SpeedButton1->isEnabled());
}

void tst_UpdateCycle::waitingGivesUpAfterATime()
{
    TMain *window = start("[Obecne]\nStartOvz=0\n");
    QVERIFY(window->isWaitingForRecord());
    auto *wait = window->findChild<QTimer *>(QStringLiteral("RecordWait"));
    QVERIFY(wait);
    QCOMPARE(wait->interval(), TMain::kRecordWaitMs);
    QCOMPARE(TMain::kRecordWaitMs, 90000);
    window->Label6->setText(QStringLiteral("12"));

    wait->start(1);
    QTRY_COMPARE(window->TrayIcon1->toolTip(), QStringLiteral("Aktualizace se nezdařila"));
    QVERIFY(window->Timer1->enabled());
    QVERIFY(window->SpeedButton1->isEnabled());
    QCOMPARE(window->Label6->text(), QStringLiteral("12"));
    QCOMPARE(window->SpeedButton1->text(), QStringLiteral("Ovzdušák2"));
    window->Timer1Timer();
    QCOMPARE(window->Label6->text(), QStringLiteral("13"));
}

void tst_UpdateCycle::arrowKeysInTheStationListSelect()
{
    TMain *window = start("[Obecne]\nStartOvz=0\n");
    QTRY_COMPARE(m_folder->recordedStarts().size(), 1);
    window->ComboBox1->setFocus();
    QTest::keyClick(window->ComboBox1, Qt::Key_Down);
    QCOMPARE(window->ComboBox1->currentIndex(), 1);
    QTest::keyClick(window->ComboBox1, Qt::Key_Up);
    QTRY_COMPARE(m_folder->recordedStarts(),
                 (QStringList{"[http://127.0.0.1:9/kopec]", "[http://127.0.0.1:9/udoli] [W] [/tmp/a b.txt]",
                              "[http://127.0.0.1:9/kopec]"}));
}

WIDGET_TEST_MAIN(tst_UpdateCycle)
#include "tst_updatecycle.moc"
