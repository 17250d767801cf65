#include "viewer/MainWindow.h"

#include "platform/ProfileFile.h"
#include "platform/Timer.h"
#include "platform/windowtext/WindowPublisher.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WidgetTestMain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QToolButton>
#include <memory>

namespace {

// Whether a process of that program is running, looked up by its executable.
bool isRunning(const QString &program)
{
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString &pid : processes) {
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == program)
            return true;
    }
    return false;
}

} // namespace

// The whole road of a reading: the window starts the real downloader, which
// fetches the record from a server on 127.0.0.1 and delivers it over the
// session bus into the window's edit.
class tst_EndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startUpFetchesAndShows_data();
    void startUpFetchesAndShows();
    void periodicUpdateBringsTheNextRecord();
    void realProgramShowsTheDemoStation();

private:
    MainWindow *start(const QByteArray &general);
    int fetches() const { return int(m_server->requestedPaths().count(QStringLiteral("/zaznam"))); }

    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<platform::WindowPublisher> m_publisher;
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
    m_publisher->addWindow(m_window.get());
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
        QTest::qWait(1000);
        QCOMPARE(fetches(), 0);
        QCOMPARE(control<QToolButton>(window, "updateButton")->text(), QStringLiteral("Ovzdušák2"));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(fetches(), launches, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(control<QToolButton>(window, "updateButton")->text(), QStringLiteral("Kopec"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isWaitingForRecord(), 20000);
    QCOMPARE(control<QLabel>(window, "temperatureLabel")->text(), QStringLiteral("-3°C"));
    QCOMPARE(control<QLabel>(window, "windLabel")->text(), QStringLiteral("270° (3m/s)"));
    QCOMPARE(control<QLineEdit>(window, "recordEdit")->text(), QStringLiteral("Pocasi"));
    QVERIFY(control<platform::Timer>(window, "updateTimer")->enabled());
    QVERIFY(control<QSystemTrayIcon>(window, "trayIcon")->toolTip().startsWith(QStringLiteral("Ovzdušák Kopec\noblačno, vítr 270° (3m/s)\n")));
}

void tst_EndToEnd::periodicUpdateBringsTheNextRecord()
{
    MainWindow *window = start("StartOvz=0\n");
    QTRY_COMPARE_WITH_TIMEOUT(control<QToolButton>(window, "updateButton")->text(), QStringLiteral("Kopec"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isWaitingForRecord(), 20000);
    m_server->route(QStringLiteral("/zaznam"), 200, QStringLiteral("Kopec|90|1||jasno|4").toUtf8(), "text/plain; charset=utf-8");
    control<QLineEdit>(window, "updateIntervalEdit")->setText(QStringLiteral("1"));
    for (int tick = 0; tick < 60; ++tick)
        window->onUpdateTick();
    QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(window, "temperatureLabel")->text(), QStringLiteral("4°C"), 20000);
    QCOMPARE(fetches(), 2);
    QCOMPARE(control<QLabel>(window, "cloudinessLabel")->text(), QStringLiteral("jasno"));
}

// The program as a user runs it, in a program folder of its own, with the
// demo station; what it shows is read back over the bus.
void tst_EndToEnd::realProgramShowsTheDemoStation()
{
    QProcess station;
    station.start(QStringLiteral(TEST_BIN_DIR "/demo-station"), {QStringLiteral("--port"), QStringLiteral("0")});
    QVERIFY(station.waitForReadyRead(10000));
    const QByteArray listening = station.readLine().trimmed();
    const QByteArray address = listening.mid(listening.indexOf("http://"));
    QVERIFY2(address.startsWith("http://127.0.0.1:"), listening.constData());

    const QString folder = m_folder->path();
    for (const char *program : {"ovzdusak2", "zdk", "zdk.ini"})
        QVERIFY(QFile::copy(QStringLiteral(TEST_BIN_DIR "/") + QLatin1String(program), folder + u'/' + QLatin1String(program)));
    m_folder->writeDataFile(QStringLiteral("tpl.ini"), "[Main]\n1N=Sněžka\n1C=" + address + "zaznam/snezka\n");
    m_folder->writeDataFile(QStringLiteral("pwc.ini"), "[Main]\n1N=Kamera\n1C=" + address + "webcam.png\n1T=W\n");
    // One download at start, so that none is still under way when the program
    // and the station are stopped (a downloader that then fails would wait
    // for its error box to be answered).
    QFile settings(folder + QStringLiteral("/ovzdusak2.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Obecne]\nStartOvz=0\n");
    settings.close();

    QProcess program;
    program.setWorkingDirectory(folder);
    program.start(folder + QStringLiteral("/ovzdusak2"));
    QVERIFY(program.waitForStarted());
    const QString service = QStringLiteral("local.WindowText.p%1").arg(program.processId());

    const auto stationShown = [&service]() -> QString {
        QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/local/WindowText"),
                                                           QStringLiteral("local.WindowText.Publisher"), QStringLiteral("Children"));
        call << uint(1);
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        // The readings are not controls of their own; the update button
        // carries the station's name once a record has arrived.
        const QDBusArgument controls = reply.arguments().constFirst().value<QDBusArgument>();
        QStringList found;
        controls.beginArray();
        while (!controls.atEnd()) {
            uint id = 0;
            QString text;
            controls.beginStructure();
            controls >> id >> text;
            controls.endStructure();
            found.append(text);
        }
        controls.endArray();
        return found.contains(QStringLiteral("Sněžka")) ? QStringLiteral("Sněžka") : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(stationShown(), QStringLiteral("Sněžka"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!isRunning(folder + QStringLiteral("/zdk")), 30000);

    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    station.terminate();
    station.waitForFinished(5000);
}

WIDGET_TEST_MAIN(tst_EndToEnd)
#include "tst_endtoend.moc"
