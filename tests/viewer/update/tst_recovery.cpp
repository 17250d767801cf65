#include "viewer/window/MainWindow.h"
#include "viewer/program/PictureSets.h"
#include "viewer/update/UpdateCycle.h"

#include "platform/ProfileFile.h"
#include "platform/windowtext/WindowPublisher.h"
#include "tests/support/Controls.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/PrivateSystemBus.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WidgetTestMain.h"

#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSystemTrayIcon>
#include <QTimer>
#include <memory>

namespace {

const QByteArray kRecord =
    QStringLiteral("Kopec|270|3||oblačno|-3||Podrobnosti|Zítra hezky.|http://example.org/").toUtf8();

} // namespace

// The program on its own after failures and sleep: the real downloader against
// a station on 127.0.0.1 that fails and comes back, and a login manager on a
// system bus of the test's own that says the computer has woken.
class tst_Recovery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void retriesUntilTheStationIsBack();
    void noRetries_data();
    void noRetries();
    void wakingStartsAnUpdate_data();
    void wakingStartsAnUpdate();

private:
    MainWindow *start(const QString &downloader, const QByteArray &sections = {});
    QString toolTip() const { return control<QSystemTrayIcon>(m_window, "trayIcon")->toolTip(); }
    QTimer *retryTimer() const { return control<QTimer>(m_window, "retryTimer"); }
    int fetches() const { return int(m_server->requestedPaths().count(QStringLiteral("/zaznam"))); }

    PrivateSystemBus m_systemBus;
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<platform::WindowPublisher> m_publisher;
};

// Up before any window: the program looks for the login manager when it starts.
void tst_Recovery::initTestCase()
{
    QVERIFY2(m_systemBus.start(), qPrintable(m_systemBus.errorString()));
    QVERIFY2(m_systemBus.startLoginManager(), qPrintable(m_systemBus.errorString()));
}

void tst_Recovery::init()
{
    QFile::remove(platform::settingsFilePath());
    m_server = std::make_unique<TestHttpServer>();
    m_server->route(QStringLiteral("/zaznam"), 503, "Stanice je mimo provoz", "text/plain");
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeDataFile(QStringLiteral("tpl.ini"),
                            "[Main]\n1N=Kopec\n1C=" + m_server->url(QStringLiteral("/zaznam")).toUtf8() + "\n");
}

void tst_Recovery::cleanup()
{
    m_publisher.reset();
    m_window.reset();
    m_folder.reset();
    m_server.reset();
    QFile::remove(platform::settingsFilePath());
}

MainWindow *tst_Recovery::start(const QString &downloader, const QByteArray &sections)
{
    QFile file(platform::settingsFilePath());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("[ZiskDat]\nZDK=" + downloader.toUtf8() + "\n[Obecne]\nStartOvz=0\n" + sections);
    file.close();
    m_window = std::make_unique<MainWindow>();
    m_publisher = std::make_unique<platform::WindowPublisher>();
    m_publisher->addWindow(m_window.get(), {m_window->recordEdit()});
    m_window->show();
    return m_window.get();
}

void tst_Recovery::retriesUntilTheStationIsBack()
{
    ModalAnswerer answerer;
    MainWindow *window = start(QStringLiteral(TEST_BIN_DIR "/zdk"));

    // The station refuses: the downloader ends with a failure, the cycle goes
    // on, and a retry comes after a minute, then after two.
    QTRY_VERIFY_WITH_TIMEOUT(toolTip().startsWith(QStringLiteral("Ovzdušák2\nZatím žádné měření\nAktualizace se nezdařila (")), 20000);
    QVERIFY(!part<UpdateCycle>(window)->isWaitingForRecord());
    QVERIFY(retryTimer()->isActive());
    QCOMPARE(retryTimer()->interval(), 60000);
    retryTimer()->start(0);
    QTRY_COMPARE_WITH_TIMEOUT(fetches(), 2, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(retryTimer()->interval(), 120000, 20000);
    QVERIFY(retryTimer()->isActive());

    m_server->route(QStringLiteral("/zaznam"), 200, kRecord, "text/plain; charset=utf-8");
    retryTimer()->start(0);
    QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(window, "temperatureLabel")->text(), QStringLiteral("-3°C"), 20000);
    QCOMPARE(fetches(), 3);
    QVERIFY(!retryTimer()->isActive());
    QVERIFY(toolTip().startsWith(QStringLiteral("Ovzdušák Kopec\n−3 °C, oblačno\nvítr od jihu, 180°, 3 m/s\n")));
    QCOMPARE(toolTip().count(u'\n'), 3);
    QCOMPARE(pixelsOf(control<QSystemTrayIcon>(window, "trayIcon")->icon()), pixelsOf(makeFrostTrayPictures().icon(3)));
    QCOMPARE(answerer.boxes().size(), 0);
}

void tst_Recovery::noRetries_data()
{
    QTest::addColumn<QByteArray>("sections");
    QTest::addColumn<bool>("goOffline");
    QTest::newRow("offline mode entered") << QByteArray() << true;
    QTest::newRow("periodic updates off") << QByteArray("[Main]\nOvzInt=0\n") << false;
}

void tst_Recovery::noRetries()
{
    QFETCH(QByteArray, sections);
    QFETCH(bool, goOffline);
    start(QStringLiteral("/bin/false"), sections);
    QTRY_VERIFY(toolTip().contains(QStringLiteral("Aktualizace se nezdařila")));
    if (goOffline) {
        QVERIFY(retryTimer()->isActive());
        control<QCheckBox>(m_window, "offlineCheck")->setChecked(true);
    }
    QVERIFY(!retryTimer()->isActive());
}

void tst_Recovery::wakingStartsAnUpdate_data()
{
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
}

void tst_Recovery::wakingStartsAnUpdate()
{
    QFETCH(bool, offline);
    MainWindow *window = start(m_folder->recorderPath(), offline ? "Offline=1\n" : "");
    const int atStart = offline ? 0 : 1;
    QTRY_COMPARE(m_folder->recordedStarts().size(), atStart);
    control<QLineEdit>(window, "recordEdit")->setText(QString::fromUtf8(kRecord));
    QVERIFY(!part<UpdateCycle>(window)->isWaitingForRecord());

    // Once a call of ours after the signal has come back, the signal has
    // been handled, and the update action has run or not.
    QVERIFY(m_systemBus.sendPrepareForSleep(true));
    QVERIFY(m_systemBus.sendPrepareForSleep(false));
    QVERIFY(QDBusConnection::systemBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")));
    QCoreApplication::processEvents();
    QCOMPARE(part<UpdateCycle>(window)->isWaitingForRecord(), !offline);
    QTRY_COMPARE(m_folder->recordedStarts().size(), offline ? 0 : 2);
}

WIDGET_TEST_MAIN(tst_Recovery)
#include "tst_recovery.moc"
