#include "viewer/display/ReadingsPanel.h"
#include "viewer/warnings/LevelColours.h"
#include "viewer/warnings/WarningTexts.h"
#include "viewer/warnings/Warnings.h"
#include "viewer/warnings/WarningsLine.h"
#include "viewer/warnings/WarningsSource.h"
#include "viewer/window/MainWindow.h"

#include "core/layout/ProgramLayout.h"
#include "platform/ProfileFile.h"
#include "platform/SleepWatcher.h"
#include "platform/web/WebBrowser.h"
#include "platform/windowtext/WindowPublisher.h"
#include "tests/core/warnings/WarningsTestSupport.h"
#include "tests/downloader/ZdkProcess.h"
#include "tests/support/Controls.h"
#include "tests/support/NotificationServer.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WidgetTestMain.h"
#include "tests/viewer/update/DownloaderRunsEnded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDirIterator>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <memory>

namespace {

const QString kWarningsPath = QStringLiteral("/vystrahy.xml");
enum Station { Brno, Plzen, Kopec };

// The downloader keeps the document for five minutes and then asks whether
// it changed: its kept answers are made older than that.
void ageDownloaderCache()
{
    const QString cache = QFile::decodeName(QByteArray::fromStdString(core::userCacheFolder()));
    QDirIterator entries(cache, QDir::Files | QDir::Hidden);
    while (entries.hasNext()) {
        QFile entry(entries.next());
        QVERIFY(entry.open(QIODevice::ReadWrite));
        QVERIFY(entry.setFileTime(QDateTime::currentDateTime().addSecs(-10 * 60), QFileDevice::FileModificationTime));
    }
}

} // namespace

// The warnings' whole road: the window starts the real downloader, which
// fetches the warnings document (the fixtures, filled with times around
// now) from a server on 127.0.0.1 that answers an unchanged one with 304;
// the window shows what it says for the chosen station's place in the tray's
// mark and tooltip, its line and its page, and tells a stand-in notification
// service on this test's own bus.
class tst_WarningsInWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void servedWarningsReachTrayWindowPageAndDesktop();
    void changesAreToldOnceAcrossFetches();
    void anEndIsToldOnce();
    void fetchedAgainAfterAWakeAndBackOnline();
    void aBrokenDocumentLeavesTheLastGoodOneUnverified();
    void anotherStationShowsItsWarningsWithoutAFetch();
    void aRestartTellsNothingAgain();
    void aStationWithoutAPlaceFetchesNothing();

private:
    // The fixture filled at a moment some seconds before now.
    QByteArray fixture(const QString &name, qint64 secondsBack = 0);
    // A moment some minutes after the last fixture's, as the warnings'
    // texts write it ("22:00", or with the date on another day).
    QString timeIn(qint64 minutes) const;
    void serve(const QByteArray &document, const QByteArray &etag);
    void start(Station station);
    void close();
    // The update button, and the warnings' fetch it starts, to its end.
    void fetchAgain();
    WarningsSource *source() const { return part<WarningsSource>(m_window); }
    WarningsLine *line() const { return control<WarningsLine>(m_window, "warningsLine"); }
    QString toolTip() const { return control<QSystemTrayIcon>(m_window, "trayIcon")->toolTip(); }
    int warningsRequests() const { return int(m_server->requestedPaths().count(kWarningsPath)); }
    // Every notification sent so far, once the service has had them all.
    QStringList notifications();

    NotificationServer m_notifications;
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<ZdkCopy> m_zdk;
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<platform::WindowPublisher> m_publisher;
    // Those of earlier test functions.
    qsizetype m_earlierNotifications = 0;
    QDateTime m_filledAt;
};

void tst_WarningsInWindow::initTestCase()
{
    QVERIFY(m_notifications.isRunning());
}

void tst_WarningsInWindow::init()
{
    m_earlierNotifications = m_notifications.notifications().size();
    QDir(QFile::decodeName(QByteArray::fromStdString(core::userCacheFolder()))).removeRecursively();
    QDir(QFile::decodeName(QByteArray::fromStdString(core::userStateFolder()))).removeRecursively();
    m_server = std::make_unique<TestHttpServer>();
    for (const char *place : {"brno", "plzen", "kopec"})
        m_server->route(QStringLiteral("/zaznam/") + QLatin1String(place), 200, "Stanice|180|2||jasno|24");
    m_zdk = std::make_unique<ZdkCopy>();
    QVERIFY(m_zdk->isValid());
    QVERIFY(m_zdk->writeSettings({{QStringLiteral("Program"), QStringLiteral("Ovzdušák2")},
                                  {QStringLiteral("WarningsAddress"), m_server->url(kWarningsPath)}}));
    m_folder = std::make_unique<ProgramFolder>();
    const QByteArray records = m_server->url(QStringLiteral("/zaznam/")).toUtf8();
    m_folder->writeDataFile(QStringLiteral("tpl.ini"), "[Main]\n1N=Brno\n1C=" + records + "brno\n1P=49.195,16.608\n"
                                                       "2N=Plzeň\n2C=" + records + "plzen\n2P=49.7475,13.3776\n"
                                                       "3N=Kopec\n3C=" + records + "kopec\n");
    serve(fixture(QStringLiteral("storm-day.xml")), "\"prvni\"");
}

void tst_WarningsInWindow::cleanup()
{
    close();
    m_folder.reset();
    m_zdk.reset();
    m_server.reset();
    QFile::remove(platform::settingsFilePath());
}

QByteArray tst_WarningsInWindow::fixture(const QString &name, qint64 secondsBack)
{
    QFile file(QStringLiteral(WARNINGS_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", qPrintable(name));
    m_filledAt = wholeSecondNow().addSecs(-secondsBack);
    return filledTemplate(QString::fromUtf8(file.readAll()), m_filledAt);
}

QString tst_WarningsInWindow::timeIn(qint64 minutes) const
{
    return momentText(momentOf(m_filledAt.addSecs(minutes * 60)), momentOf(wholeSecondNow()));
}

void tst_WarningsInWindow::serve(const QByteArray &document, const QByteArray &etag)
{
    m_server->route(kWarningsPath, 200, document, "application/xml");
    m_server->setValidators(kWarningsPath, etag, {});
}

// Shown, with the first fetch of the warnings ended.
void tst_WarningsInWindow::start(Station station)
{
    QFile settings(platform::settingsFilePath());
    QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(QStringLiteral("[ZiskDat]\nZDK=%1\n[Obecne]\nStartOvz=0\n[Main]\nOvzInt=30\nOnLineOvz=%2\n")
                       .arg(m_zdk->program())
                       .arg(int(station))
                       .toUtf8());
    settings.close();
    m_window = std::make_unique<MainWindow>();
    m_publisher = std::make_unique<platform::WindowPublisher>();
    m_publisher->addWindow(m_window.get(), {m_window->recordEdit()});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!source()->isFetching(), 30000);
}

void tst_WarningsInWindow::close()
{
    if (m_window)
        QVERIFY(downloadersEnded(m_window.get()));
    m_publisher.reset();
    m_window.reset();
}

void tst_WarningsInWindow::fetchAgain()
{
    ageDownloaderCache();
    const int before = warningsRequests();
    // Off while an update waits for its record.
    auto *update = control<QToolButton>(m_window, "updateButton");
    QTRY_VERIFY_WITH_TIMEOUT(update->isEnabled(), 30000);
    QTest::mouseClick(update, Qt::LeftButton);
    QVERIFY(source()->isFetching());
    QTRY_VERIFY_WITH_TIMEOUT(!source()->isFetching(), 30000);
    QCOMPARE(warningsRequests(), before + 1);
}

// Messages from one connection arrive in order: once a call sent after the
// notifications is answered, the service has them all.
QStringList tst_WarningsInWindow::notifications()
{
    const QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetCapabilities")));
    [&] { QTRY_VERIFY_WITH_TIMEOUT(call.isFinished(), 10000); }();
    QStringList summaries;
    for (const NotificationServer::Notification &notification :
         m_notifications.notifications().mid(m_earlierNotifications))
        summaries.append(notification.summary + QStringLiteral(" [%1]").arg(notification.urgency));
    return summaries;
}

void tst_WarningsInWindow::servedWarningsReachTrayWindowPageAndDesktop()
{
    start(Brno);
    const QRect readings = part<ReadingsPanel>(m_window)->geometry();
    QCOMPARE(warningsRequests(), 1);

    // The tray: its tooltip's lines, its mark in the corner of the number.
    const QStringList lines{QStringLiteral("Výstraha: Velmi silné bouřky (oranžová) do ") + timeIn(110),
                            QStringLiteral("Výstraha: Zvýšené nebezpečí požárů (žlutá) do odvolání"),
                            QStringLiteral("Výstraha: Silná zátěž teplem (žlutá) do ") + timeIn(90)};
    QVERIFY2(toolTip().endsWith(u'\n' + lines.join(u'\n')), qPrintable(toolTip()));
    const QImage icon = pixelsOf(control<QSystemTrayIcon>(m_window, "trayIcon")->icon(), QSize(64, 64));
    QVERIFY(coloursNear(icon.pixelColor(55, 8), levelColour(core::warnings::WarningLevel::Orange), 8));
    QVERIFY(!coloursNear(icon.pixelColor(8, 55), levelColour(core::warnings::WarningLevel::Orange), 60));

    // The window: the most severe warning in one line in its colour, above
    // the page, the readings where they were.
    QVERIFY(line()->isVisible());
    QCOMPARE(line()->text(), lines.first() + QStringLiteral(" a další (2)"));
    QCOMPARE(line()->grab().toImage().pixelColor(1, 1), levelColour(core::warnings::WarningLevel::Orange));
    QCOMPARE(part<ReadingsPanel>(m_window)->geometry(), readings);
    auto *view = control<platform::WebBrowser>(m_window, "webView");
    QCOMPARE(view->geometry().top(), line()->geometry().bottom() + 1);

    // The desktop hears of each warning once: orange critical, yellow normal.
    QCOMPARE(notifications(), (QStringList{QStringLiteral("Výstraha: Velmi silné bouřky (oranžová) [2]"),
                                           QStringLiteral("Výstraha: Zvýšené nebezpečí požárů (žlutá) [1]"),
                                           QStringLiteral("Výstraha: Silná zátěž teplem (žlutá) [1]")}));
    QVERIFY(m_notifications.notifications().at(m_earlierNotifications).body.startsWith(QStringLiteral("ORP Brno, do ") + timeIn(110)));

    // A click on the line opens the page with every warning.
    QSignalSpy loaded(view, &platform::WebBrowser::loadFinished);
    QTest::mouseClick(line(), Qt::LeftButton);
    QVERIFY(loaded.wait(30000));
    QCOMPARE(view->currentAddress(), Warnings::pageAddress());
    auto text = std::make_shared<QString>();
    view->readPageText([text](const QString &plain) { *text = plain; });
    QTRY_VERIFY_WITH_TIMEOUT(!text->isEmpty(), 10000);
    for (const QString &words : {QStringLiteral("Výstrahy – Brno"), QStringLiteral("ORP Brno"),
                                 QStringLiteral("Ověřeno, stav z"), QStringLiteral("Velmi silné bouřky"),
                                 QStringLiteral("Zvýšené nebezpečí požárů"),
                                 QStringLiteral("Zdroj: ČHMÚ, CC BY 4.0")})
        QVERIFY2(text->contains(words), qPrintable(words + QStringLiteral(" not in: ") + *text));
}

// An unchanged document costs a 304 and tells nothing; a changed one tells
// what rose and what was called off.
void tst_WarningsInWindow::changesAreToldOnceAcrossFetches()
{
    start(Brno);
    QCOMPARE(notifications().size(), 3);

    fetchAgain();
    QCOMPARE(m_server->headerValues("If-None-Match").last(), QByteArray("\"prvni\""));
    QCOMPARE(notifications().size(), 3);
    QVERIFY(!line()->text().contains(QStringLiteral("nelze ověřit")));

    serve(fixture(QStringLiteral("storm-day-update.xml")), "\"druhy\"");
    fetchAgain();
    QCOMPARE(notifications().mid(3), (QStringList{QStringLiteral("Výstraha zvýšena: Extrémně silné bouřky (červená) [2]"),
                                                  QStringLiteral("Výstraha odvolána: Silná zátěž teplem (žlutá) [1]")}));
    QVERIFY(line()->text().startsWith(QStringLiteral("Výstraha: Extrémně silné bouřky (červená)")));
    const QImage icon = pixelsOf(control<QSystemTrayIcon>(m_window, "trayIcon")->icon(), QSize(64, 64));
    QVERIFY(coloursNear(icon.pixelColor(55, 8), levelColour(core::warnings::WarningLevel::Red), 8));

    fetchAgain();
    QCOMPARE(notifications().size(), 5);
}

// The heat warning runs out a few seconds after the start (time enough for
// a loaded machine to show the window): the next look, after an unchanged
// document, tells so once.
void tst_WarningsInWindow::anEndIsToldOnce()
{
    constexpr int kSecondsLeft = 8;
    const QDateTime heatEnds = wholeSecondNow().addSecs(kSecondsLeft);
    serve(fixture(QStringLiteral("storm-day.xml"), 90 * 60 - kSecondsLeft), "\"prvni\"");
    start(Brno);
    QCOMPARE(notifications().size(), 3);
    QVERIFY(toolTip().contains(QStringLiteral("zátěž")));
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTime() > heatEnds, 2 * kSecondsLeft * 1000);

    fetchAgain();
    QCOMPARE(notifications().mid(3), QStringList{QStringLiteral("Výstraha skončila: Silná zátěž teplem (žlutá) [1]")});
    QVERIFY(!toolTip().contains(QStringLiteral("zátěž")));
    fetchAgain();
    QCOMPARE(notifications().size(), 4);
}

// Never offline.
void tst_WarningsInWindow::fetchedAgainAfterAWakeAndBackOnline()
{
    start(Brno);
    ageDownloaderCache();
    auto *sleepWatcher = control<platform::SleepWatcher>(m_window, "sleepWatcher");
    auto *offline = control<QCheckBox>(m_window, "offlineCheck");
    offline->click();
    Q_EMIT sleepWatcher->resumed();
    QVERIFY(!source()->isFetching());

    offline->click();
    QVERIFY(source()->isFetching());
    QTRY_VERIFY_WITH_TIMEOUT(!source()->isFetching(), 30000);
    QCOMPARE(warningsRequests(), 2);

    ageDownloaderCache();
    Q_EMIT sleepWatcher->resumed();
    QVERIFY(source()->isFetching());
    QTRY_VERIFY_WITH_TIMEOUT(!source()->isFetching(), 30000);
    QCOMPARE(warningsRequests(), 3);
}

void tst_WarningsInWindow::aBrokenDocumentLeavesTheLastGoodOneUnverified()
{
    start(Brno);
    serve("<html><body>Přihlaste se k síti</body></html>", "\"portal\"");
    fetchAgain();

    const QRegularExpression unverified(QStringLiteral("^Výstrahy nelze ověřit \\(stav z \\d{1,2}:\\d\\d\\)$"));
    const QStringList lineParts = line()->text().split(QStringLiteral(" – "));
    QCOMPARE(lineParts.size(), 2);
    QVERIFY2(unverified.match(lineParts[0]).hasMatch(), qPrintable(line()->text()));
    QCOMPARE(lineParts[1], QStringLiteral("Výstraha: Velmi silné bouřky (oranžová) do ") + timeIn(110) + QStringLiteral(" a další (2)"));
    // Below the reading's lines.
    const QStringList toolTipLines = toolTip().split(u'\n');
    const qsizetype first = toolTipLines.indexOf(lineParts[0]);
    QVERIFY2(first > 0, qPrintable(toolTip()));
    QCOMPARE(toolTipLines.mid(first),
             (QStringList{lineParts[0], QStringLiteral("Výstraha: Velmi silné bouřky (oranžová) do ") + timeIn(110),
                          QStringLiteral("Výstraha: Zvýšené nebezpečí požárů (žlutá) do odvolání"),
                          QStringLiteral("Výstraha: Silná zátěž teplem (žlutá) do ") + timeIn(90)}));
    const QImage icon = pixelsOf(control<QSystemTrayIcon>(m_window, "trayIcon")->icon(), QSize(64, 64));
    QVERIFY(coloursNear(icon.pixelColor(55, 8), levelColour(core::warnings::WarningLevel::Orange), 8));
    QCOMPARE(notifications().size(), 3);
    const QByteArray page = part<Warnings>(m_window)->drawPage(GraphColours::fromPalette(m_window->palette()));
    QVERIFY(page.contains("Soubor výstrah nelze přečíst"));

    // The next good document is verified again.
    serve(fixture(QStringLiteral("storm-day.xml")), "\"prvni\"");
    fetchAgain();
    QVERIFY2(line()->text().startsWith(QStringLiteral("Výstraha: Velmi silné bouřky")), qPrintable(line()->text()));
    QCOMPARE(notifications().size(), 3);
}

// From the document kept: at once, without asking the server. The place
// the user chose is before the user's eyes: its warnings are not notified.
void tst_WarningsInWindow::anotherStationShowsItsWarningsWithoutAFetch()
{
    start(Brno);
    const int requests = warningsRequests();
    auto *stations = control<QComboBox>(m_window, "stationCombo");
    stations->setCurrentIndex(Plzen);
    Q_EMIT stations->activated(Plzen);

    QVERIFY(!source()->isFetching());
    QCOMPARE(line()->text(), QStringLiteral("Výstraha: Silné bouřky (žlutá) od ") + timeIn(110));
    QVERIFY(toolTip().endsWith(QStringLiteral("\nVýstraha: Silné bouřky (žlutá) od ") + timeIn(110)));
    QCOMPARE(warningsRequests(), requests);
    const QImage icon = pixelsOf(control<QSystemTrayIcon>(m_window, "trayIcon")->icon(), QSize(64, 64));
    QVERIFY(!coloursNear(icon.pixelColor(55, 8), levelColour(core::warnings::WarningLevel::Yellow), 40));
    QCOMPARE(notifications().size(), 3);
}

void tst_WarningsInWindow::aRestartTellsNothingAgain()
{
    start(Brno);
    QCOMPARE(notifications().size(), 3);
    close();
    start(Brno);
    QVERIFY(line()->text().startsWith(QStringLiteral("Výstraha: Velmi silné bouřky")));
    QCOMPARE(notifications().size(), 3);
}

// Its page says why there are none; nothing else speaks of warnings.
void tst_WarningsInWindow::aStationWithoutAPlaceFetchesNothing()
{
    start(Kopec);
    QCOMPARE(warningsRequests(), 0);
    QVERIFY(!line()->isVisible());
    QVERIFY(!toolTip().contains(QStringLiteral("Výstrah")));
    const QByteArray page = part<Warnings>(m_window)->drawPage(GraphColours::fromPalette(m_window->palette()));
    QVERIFY(page.contains("Poloha stanice Kopec není známa: výstrahy pro ni nelze určit."));
}

WIDGET_TEST_MAIN(tst_WarningsInWindow)
#include "tst_warningsinwindow.moc"
