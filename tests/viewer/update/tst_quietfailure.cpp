#include "viewer/display/ReadingsPanel.h"
#include "viewer/window/MainWindow.h"

#include "platform/ProfileFile.h"
#include "platform/windowtext/WindowTextProtocol.h"
#include "tests/support/Controls.h"
#include "tests/support/FakeClock.h"
#include "tests/support/NotificationServer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"
#include "tests/viewer/update/DownloaderRunsEnded.h"

#include <QFile>
#include <QLineEdit>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <memory>

namespace {

const QByteArray kNoAnswer = "ZDK: Záznam z http://127.0.0.1:9/kopec nelze stáhnout: server nepřijímá spojení.";

} // namespace

// A downloader that fails says why in the tray and in the window, and the
// desktop hears once that the station went silent and once that it is back.
// Scripts stand in for the downloader: they say one line and end with a
// status, as zdk does for a viewer. The notification service is a stand-in
// on this test's own bus.
class tst_QuietFailure : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failureSaysWhy_data();
    void failureSaysWhy();
    void downloaderHearsWhoAsked();
    void silenceIsToldOnceAndTheReturnOnce();

private:
    MainWindow *start(const QString &downloader);
    void update() { control<QToolButton>(m_window, "updateButton")->click(); }
    QString toolTip() const { return control<QSystemTrayIcon>(m_window, "trayIcon")->toolTip(); }
    QString failureCount() const;

    NotificationServer m_notifications;
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void tst_QuietFailure::initTestCase()
{
    QVERIFY(m_notifications.isRunning());
}

void tst_QuietFailure::init()
{
    m_clock = std::make_unique<FakeClock>();
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeDataFile(QStringLiteral("tpl.ini"), "[Main]\n1N=Sněžka\n1C=http://127.0.0.1:9/kopec\n");
}

void tst_QuietFailure::cleanup()
{
    if (m_window)
        QVERIFY(downloadersEnded(m_window.get()));
    m_window.reset();
    m_folder.reset();
    m_clock.reset();
    QFile::remove(platform::settingsFilePath());
}

MainWindow *tst_QuietFailure::start(const QString &downloader)
{
    QFile file(platform::settingsFilePath());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("[ZiskDat]\nZDK=" + downloader.toUtf8() + "\n[Obecne]\nStartOvz=0\n[Main]\nOvzInt=30\n");
    file.close();
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    return m_window.get();
}

void tst_QuietFailure::failureSaysWhy_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no answer") << kNoAnswer << 2 << "Stanice neodpovídá";
    QTest::newRow("not found") << QByteArray("ZDK: Server odpověděl 404 (Not Found).") << 3
                               << "Adresa neexistuje (404)";
}

// In the tray's state line, and in the readings' tooltip with the downloader's own words.
void tst_QuietFailure::failureSaysWhy()
{
    QFETCH(QByteArray, message);
    QFETCH(int, status);
    QFETCH(QString, reason);
    start(m_folder->writeFailingDownloader(QStringLiteral("zdk"), message, status));
    QTRY_VERIFY(toolTip().endsWith(u'\n' + reason));
    QVERIFY2(toolTip().startsWith(QStringLiteral("Ovzdušák2\nZatím žádné měření\nAktualizace se nezdařila (")),
             qPrintable(toolTip()));
    const QString detail = QString::fromUtf8(message).mid(5);
    QCOMPARE(part<ReadingsPanel>(m_window)->updateProblem(),
             QStringLiteral("Aktualizace se nezdařila: ") + reason + u'\n' + detail);
    // A record clears it.
    control<QLineEdit>(m_window, "recordEdit")->setText(QStringLiteral("Sněžka|270|3||oblačno|5"));
    QCOMPARE(part<ReadingsPanel>(m_window)->updateProblem(), QString());
    QCOMPARE(toolTip().count(u'\n'), 3);
}

// Its record goes to this program alone, for the station it knows by its list name.
void tst_QuietFailure::downloaderHearsWhoAsked()
{
    const QString downloader = m_folder->writeFailingDownloader(QStringLiteral("zdk"), kNoAnswer, 2);
    start(downloader);
    QTRY_VERIFY(toolTip().endsWith(QStringLiteral("\nStanice neodpovídá")));
    QFile log(downloader + QStringLiteral(".log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(log.readAll()), platform::windowTextServiceName() + QStringLiteral("|Sněžka\n"));
    QCOMPARE(platform::windowTextServiceName(),
             QStringLiteral("local.WindowText.p%1").arg(QCoreApplication::applicationPid()));

    // A downloader that is not there is told the same way, in Czech.
    control<QLineEdit>(m_window, "downloaderPathEdit")->setText(QStringLiteral("/nikde/zdk"));
    const QString missing = QStringLiteral("Downloader nelze spustit: „/nikde/zdk“ neexistuje");
    QTest::ignoreMessage(QtWarningMsg, qPrintable(missing));
    update();
    QTRY_VERIFY(toolTip().endsWith(u'\n' + missing));
    QCOMPARE(part<ReadingsPanel>(m_window)->updateProblem(), QStringLiteral("Aktualizace se nezdařila: ") + missing);
}

void tst_QuietFailure::silenceIsToldOnceAndTheReturnOnce()
{
    start(m_folder->writeFailingDownloader(QStringLiteral("zdk"), kNoAnswer, 2));
    QTRY_VERIFY(toolTip().endsWith(QStringLiteral("\nStanice neodpovídá")));
    control<QLineEdit>(m_window, "recordEdit")->setText(QStringLiteral("Sněžka|270|3||oblačno|5"));

    // Within the update period the failures tell the desktop nothing.
    m_clock->advanceSeconds(20 * 60);
    update();
    QTRY_VERIFY(toolTip().endsWith(QStringLiteral("\nStanice neodpovídá")));
    QVERIFY(downloadersEnded(m_window.get()));
    // Past it, the next failure does, once; the retries after it do not.
    m_clock->advanceSeconds(11 * 60);
    update();
    QTRY_COMPARE(m_notifications.notifications().size(), 1);
    m_clock->advanceSeconds(2 * 60);
    update();
    QVERIFY(downloadersEnded(m_window.get()));
    QTRY_VERIFY(toolTip().contains(QStringLiteral("údaj před 33 min\nStanice neodpovídá")));

    control<QLineEdit>(m_window, "recordEdit")->setText(QStringLiteral("Sněžka|270|3||oblačno|5"));
    QTRY_COMPARE(m_notifications.notifications().size(), 2);
    // Messages from one sender arrive in order: nothing was told between the two.
    QCOMPARE(m_notifications.shown(),
             QStringList({QStringLiteral("Stanice Sněžka neodpovídá|Stanice neodpovídá\n")
                              + QString::fromUtf8(kNoAnswer).mid(5)
                              + QStringLiteral("\nBez nového záznamu už 31 min."),
                          QStringLiteral("Stanice Sněžka opět odpovídá|5 °C, oblačno\nvítr od jihu, 180°, 3 m/s\n"
                                         "Údaje se znovu aktualizují.")}));
    for (const NotificationServer::Notification &notification : m_notifications.notifications()) {
        QCOMPARE(notification.appName, QStringLiteral("Ovzdušák2"));
        QCOMPARE(notification.iconName, QStringLiteral("ovzdusak2"));
    }
}

WIDGET_TEST_MAIN(tst_QuietFailure)
#include "tst_quietfailure.moc"
