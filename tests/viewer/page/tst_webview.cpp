#include "viewer/window/MainWindow.h"
#include "viewer/compact/CompactMode.h"
#include "viewer/page/PageView.h"

#include "platform/ProfileFile.h"
#include "platform/Timer.h"
#include "platform/web/WebBrowser.h"
#include "tests/support/Controls.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WidgetTestMain.h"
#include "tests/viewer/update/DownloaderRunsEnded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QAction>
#include <QDir>
#include <QToolButton>
#include <algorithm>
#include <memory>

// The real web view against pages served on 127.0.0.1; every fetch of a
// page is seen by the server, so a refresh that came from a cache would show.
class tst_WebView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startUpShowsTheStoredPage();
    void pageKind_data();
    void pageKind();
    void intervalEdits_data();
    void intervalEdits();
    void refreshReloadsFromTheServer();
    void offlineNavigatesButNeverRefreshes();
    void noPeriodicRefreshStopsAfterOneLastRefresh();
    void invalidIntervalLeavesTheTimerAlone();
    void badIntervalAtStartEndsTheStartUp();
    void engineOnlyWhileThePageCanBeSeen_data();
    void engineOnlyWhileThePageCanBeSeen();
    void offlineKeepsTheHiddenPage();
    void startInTheTrayStartsNoEngine();
    void graphIsDrawnAgainForANewWidth();

private:
    MainWindow *start(const QByteArray &main = {}, const QByteArray &general = "StartOvz=0\n");
    int fetches(const QString &path) const { return int(m_server->requestedPaths().count(path)); }
    void choosePage(int position);

    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void tst_WebView::init()
{
    m_server = std::make_unique<TestHttpServer>();
    m_server->route(QStringLiteral("/predpoved"), 200, "<html><body>Zítra hezky</body></html>",
                    "text/html; charset=utf-8");
    m_server->route(QStringLiteral("/webcam"), 200, "<html><body>kamera</body></html>", "text/html");
    m_server->route(QStringLiteral("/jina"), 200, "<html><body>jiná</body></html>", "text/html");
    QFile::remove(platform::settingsFilePath());
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeDataFile(QStringLiteral("tpl.ini"), "[Main]\n1N=Kopec\n1C=http://127.0.0.1:9/kopec\n");
    m_folder->writeDataFile(
        QStringLiteral("pwc.ini"),
        QStringLiteral("[Main]\n1N=Předpověď\n1C=%1\n2N=Kamera\n2C=%2\n2T=W\n3N=Nula\n3C=%3\n3T=0\n4N=Bez adresy\n")
            .arg(m_server->url(QStringLiteral("/predpoved")), m_server->url(QStringLiteral("/webcam")),
                 m_server->url(QStringLiteral("/jina")))
            .toUtf8());
}

void tst_WebView::cleanup()
{
    m_window.reset();
    m_folder.reset();
    m_server.reset();
    QFile::remove(platform::settingsFilePath());
}

// Settings of the "Main" and "Obecne" sections.
MainWindow *tst_WebView::start(const QByteArray &main, const QByteArray &general)
{
    m_folder->writeSettings("[Obecne]\n" + general + "[Main]\n" + main);
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    return m_window.get();
}

void tst_WebView::choosePage(int position)
{
    control<QComboBox>(m_window, "pageCombo")->setCurrentIndex(position);
    emit control<QComboBox>(m_window, "pageCombo")->activated(position);
}

void tst_WebView::startUpShowsTheStoredPage()
{
    MainWindow *window = start("PocWebCam=1\n");
    QCOMPARE(control<QComboBox>(window, "pageCombo")->currentIndex(), 1);
    QTRY_COMPARE(control<platform::WebBrowser>(window, "webView")->currentAddress(),
                 m_server->url(QStringLiteral("/webcam")));
    QTRY_COMPARE(fetches(QStringLiteral("/webcam")), 1);
    QVERIFY(control<platform::Timer>(window, "pageRefreshTimer")->enabled());
    QCOMPARE(control<platform::Timer>(window, "pageRefreshTimer")->interval(), 30000);
}

void tst_WebView::pageKind_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("interval");
    QTest::newRow("forecast page, minutes") << 0 << 30 * 60000;
    QTest::newRow("webcam, seconds") << 1 << 30 * 1000;
    QTest::newRow("mark 0 is a webcam too") << 2 << 30 * 1000;
    QTest::newRow("entry without an address") << 3 << 30 * 60000;
    QTest::newRow("beyond the list") << 9 << 30 * 60000;
}

void tst_WebView::pageKind()
{
    QFETCH(int, position);
    QFETCH(int, interval);
    MainWindow *window = start();
    control<platform::Timer>(window, "pageRefreshTimer")->setEnabled(false);
    choosePage(position);
    QCOMPARE(control<platform::Timer>(window, "pageRefreshTimer")->interval(), interval);
    QVERIFY(control<platform::Timer>(window, "pageRefreshTimer")->enabled());
}

void tst_WebView::intervalEdits_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("interval");
    QTest::newRow("forecast, its own edit") << 0 << "forecastIntervalEdit"
                                            << "5" << 5 * 60000;
    QTest::newRow("forecast, the webcam edit sets the same again") << 0 << "webcamIntervalEdit"
                                                                   << "7" << 30 * 60000;
    QTest::newRow("webcam, its own edit") << 1 << "webcamIntervalEdit"
                                          << "7" << 7000;
    QTest::newRow("webcam, the forecast edit") << 1 << "forecastIntervalEdit"
                                               << "5" << 30000;
    QTest::newRow("0 stops the refresh") << 1 << "webcamIntervalEdit"
                                         << "0" << 0;
    QTest::newRow("negative gives no refresh") << 1 << "webcamIntervalEdit"
                                               << "-5" << 0;
    QTest::newRow("milliseconds beyond 32 bits") << 0 << "forecastIntervalEdit"
                                                 << "40000" << 0;
}

void tst_WebView::intervalEdits()
{
    QFETCH(int, position);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(int, interval);
    MainWindow *window = start();
    choosePage(position);
    window->findChild<QLineEdit *>(edit)->setText(text);
    QCOMPARE(control<platform::Timer>(window, "pageRefreshTimer")->interval(), interval);
    QVERIFY(control<platform::Timer>(window, "pageRefreshTimer")->enabled());
}

void tst_WebView::refreshReloadsFromTheServer()
{
    MainWindow *window = start("PocWebCam=1\n");
    // Counted from the start: the first page's load may finish well after the
    // server has sent it.
    QSignalSpy loads(control<platform::WebBrowser>(window, "webView"), &platform::WebBrowser::loadFinished);
    QTRY_COMPARE_WITH_TIMEOUT(loads.size(), 1, 20000);
    QCOMPARE(fetches(QStringLiteral("/webcam")), 1);
    control<QToolButton>(window, "pageRefreshButton")->click();
    QTRY_COMPARE(fetches(QStringLiteral("/webcam")), 2);
    QTRY_COMPARE(loads.size(), 2);
    part<PageView>(window)->onRefreshTick();
    QTRY_COMPARE(fetches(QStringLiteral("/webcam")), 3);
    QVERIFY(control<platform::Timer>(window, "pageRefreshTimer")->enabled());
}

void tst_WebView::offlineNavigatesButNeverRefreshes()
{
    MainWindow *window = start("PocWebCam=0\n", "StartOvz=0\nOffline=1\n");
    QTRY_COMPARE(fetches(QStringLiteral("/predpoved")), 1);
    // The start-up page selection switches the timer on even when offline.
    QVERIFY(control<platform::Timer>(window, "pageRefreshTimer")->enabled());
    choosePage(1);
    QTRY_COMPARE(fetches(QStringLiteral("/webcam")), 1);
    auto *web = control<platform::WebBrowser>(window, "webView");
    QVERIFY(web->hasEngineView());
    QSignalSpy requests(web, &platform::WebBrowser::loadRequested);
    control<QToolButton>(window, "pageRefreshButton")->click();
    part<PageView>(window)->onRefreshTick();
    QCOMPARE(requests.size(), 0);
    QCOMPARE(fetches(QStringLiteral("/webcam")), 1);
}

void tst_WebView::noPeriodicRefreshStopsAfterOneLastRefresh()
{
    MainWindow *window = start("PocWebCam=1\n", "StartOvz=0\nNeaktPWC=1\n");
    QTRY_COMPARE(fetches(QStringLiteral("/webcam")), 1);
    QVERIFY(control<platform::Timer>(window, "pageRefreshTimer")->enabled());
    part<PageView>(window)->onRefreshTick();
    QVERIFY(!control<platform::Timer>(window, "pageRefreshTimer")->enabled());
    QTRY_COMPARE(fetches(QStringLiteral("/webcam")), 2);
    // The button still refreshes.
    control<QToolButton>(window, "pageRefreshButton")->click();
    QTRY_COMPARE(fetches(QStringLiteral("/webcam")), 3);

    control<QCheckBox>(window, "noPageRefreshCheck")->setChecked(false);
    QVERIFY(control<platform::Timer>(window, "pageRefreshTimer")->enabled());
    control<QCheckBox>(window, "noPageRefreshCheck")->setChecked(true);
    QVERIFY(!control<platform::Timer>(window, "pageRefreshTimer")->enabled());
}

void tst_WebView::invalidIntervalLeavesTheTimerAlone()
{
    MainWindow *window = start();
    choosePage(1);
    ModalAnswerer answerer;
    control<QLineEdit>(window, "webcamIntervalEdit")->setText(QString());
    QCOMPARE(answerer.boxes().size(), 1);
    QCOMPARE(answerer.boxes()[0].text, QStringLiteral("'' is not a valid integer value."));
    QCOMPARE(control<platform::Timer>(window, "pageRefreshTimer")->interval(), 30000);
}

// A page interval that is not a number: the page is shown, the error box
// comes up, and the final update of the start-up does not run.
void tst_WebView::badIntervalAtStartEndsTheStartUp()
{
    ModalAnswerer answerer;
    MainWindow *window = start("PocInt=x\n", "StartOvz=1\n");
    QTRY_VERIFY(answerer.boxes().size() >= 2);
    QCOMPARE(answerer.boxes().last().text, QStringLiteral("'x' is not a valid integer value."));
    QTRY_COMPARE(fetches(QStringLiteral("/predpoved")), 1);
    QVERIFY(!control<platform::Timer>(window, "pageRefreshTimer")->enabled());
    QVERIFY(downloadersEnded(window));
    QCOMPARE(m_folder->recordedStarts().size(), 1);
}

namespace {

// The web engine's page renderers among this process's descendants.
int pageRenderers()
{
    QMap<qint64, qint64> parents;
    QList<qint64> renderers;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const qint64 pid = entry.toLongLong();
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!pid || !stat.open(QIODevice::ReadOnly) || !commandLine.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        parents.insert(pid, line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toLongLong());
        if (commandLine.readAll().contains("--type=renderer"))
            renderers.append(pid);
    }
    const auto descends = [&parents](qint64 pid) {
        for (qint64 up = parents.value(pid); up > 1; up = parents.value(up)) {
            if (up == QCoreApplication::applicationPid())
                return true;
        }
        return false;
    };
    return int(std::count_if(renderers.begin(), renderers.end(), descends));
}

} // namespace

void tst_WebView::engineOnlyWhileThePageCanBeSeen_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("minimised") << "minimised";
    QTest::newRow("hidden in the tray") << "tray";
    QTest::newRow("compact mode") << "compact";
}

// Out of sight the page's engine goes, with its renderer; back in sight the
// page it showed is loaded anew.
void tst_WebView::engineOnlyWhileThePageCanBeSeen()
{
    QFETCH(QString, way);
    MainWindow *window = start();
    auto *web = control<platform::WebBrowser>(window, "webView");
    web->setReleaseDelayForTesting(0);
    QTRY_COMPARE(fetches(QStringLiteral("/predpoved")), 1);
    QVERIFY(web->hasEngineView());
    QTRY_VERIFY(pageRenderers() > 0);

    if (way == u"minimised")
        window->showMinimized();
    else if (way == u"tray")
        window->hide();
    else
        part<CompactMode>(window)->toggle();
    QTRY_VERIFY(!web->hasEngineView());
    QTRY_COMPARE(pageRenderers(), 0);
    QCOMPARE(web->currentAddress(), m_server->url(QStringLiteral("/predpoved")));
    part<PageView>(window)->onRefreshTick();

    if (way == u"minimised")
        window->showNormal();
    else if (way == u"tray")
        control<QAction>(window, "trayRestoreAction")->trigger();
    else
        part<CompactMode>(window)->toggle();
    QTRY_VERIFY(web->hasEngineView());
    QTRY_COMPARE(fetches(QStringLiteral("/predpoved")), 2);
    QCOMPARE(web->currentAddress(), m_server->url(QStringLiteral("/predpoved")));
}

// Offline, nothing goes to the network: the hidden page stays as it was.
void tst_WebView::offlineKeepsTheHiddenPage()
{
    MainWindow *window = start({}, "StartOvz=0\nOffline=1\n");
    auto *web = control<platform::WebBrowser>(window, "webView");
    web->setReleaseDelayForTesting(0);
    QTRY_COMPARE(fetches(QStringLiteral("/predpoved")), 1);
    window->hide();
    QVERIFY(runWhatIsDueNow());
    QVERIFY(web->hasEngineView());
    window->show();
    control<QCheckBox>(window, "offlineCheck")->setChecked(false);
    window->hide();
    QTRY_VERIFY(!web->hasEngineView());
}

// Started minimised, the program paints its window once and starts no engine
// until the window is restored.
void tst_WebView::startInTheTrayStartsNoEngine()
{
    MainWindow *window = start({}, "StartOvz=0\nStartMin=1\n");
    QTRY_VERIFY(window->isMinimized());
    QVERIFY(runWhatIsDueNow());
    auto *web = control<platform::WebBrowser>(window, "webView");
    QVERIFY(!web->hasEngineView());
    QCOMPARE(pageRenderers(), 0);
    QCOMPARE(fetches(QStringLiteral("/predpoved")), 0);
    window->showNormal();
    QTRY_COMPARE(fetches(QStringLiteral("/predpoved")), 1);
}

// The graph is drawn for the view's width: a wider window gets it drawn again
// once, after the resize; a taller one, and a webcam, do not.
void tst_WebView::graphIsDrawnAgainForANewWidth()
{
    MainWindow *window = start("PocWebCam=1\n");
    auto *web = control<platform::WebBrowser>(window, "webView");
    QSignalSpy loads(web, &platform::WebBrowser::loadFinished);
    QTRY_COMPARE_WITH_TIMEOUT(loads.size(), 1, 20000);
    window->resize(window->width() + 100, window->height());
    QTest::qWait(1000);
    QCOMPARE(fetches(QStringLiteral("/webcam")), 1);

    window->findChild<QAction *>(QStringLiteral("temperatureGraphAction"))->trigger();
    QTRY_COMPARE(loads.size(), 2);
    QSignalSpy requests(web, &platform::WebBrowser::loadRequested);
    for (int step = 1; step <= 5; ++step)
        window->resize(window->width() + 40, window->height());
    QTRY_COMPARE(requests.size(), 1);
    QCOMPARE(web->currentAddress(), QStringLiteral("ovzdusak2:graf"));
    QSignalSpy laterRequests(web, &platform::WebBrowser::loadRequested);
    window->resize(window->width(), window->height() + 100);
    QTest::qWait(1000);
    QCOMPARE(laterRequests.size(), 0);
}

WIDGET_TEST_MAIN(tst_WebView)
#include "tst_webview.moc"
