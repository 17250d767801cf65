#include "platform/web/WebBrowser.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WidgetTestMain.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <csignal>
#include <memory>
#include <xcb/xcb.h>

namespace {

const QString kHelper = QDir(QStringLiteral(TEST_BIN_DIR)).filePath(QStringLiteral("ovzdusak2-web"));

// The page helpers this process started that are alive (not yet reaped ones
// have no executable any more).
QList<qint64> helpers()
{
    QList<qint64> found;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString &pid : processes) {
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() != QFileInfo(kHelper).canonicalFilePath())
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.value(0) != "Z" && fields.value(1).toLongLong() == QCoreApplication::applicationPid())
            found.append(pid.toLongLong());
    }
    return found;
}

// A connection of its own to the X server, which sees every window mapped
// as a window of the desktop's own (a child of the root window).
class DesktopWatch
{
public:
    DesktopWatch() : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        free(xcb_request_check(m_connection,
                               xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask)));
    }
    ~DesktopWatch() { xcb_disconnect(m_connection); }

    // The helper's windows that appeared on the desktop since the watch
    // began: mapped as windows of their own, or taken into a window that
    // another client than `home`'s made (a window manager's frame, say).
    QStringList strayHelperWindows(xcb_window_t home)
    {
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            const uint8_t type = event->response_type & ~0x80;
            if (type == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (map->event == m_root && isHelpers(map->window))
                    m_strays.append(QStringLiteral("mapped on the desktop"));
            } else if (type == XCB_REPARENT_NOTIFY) {
                const auto *moved = reinterpret_cast<xcb_reparent_notify_event_t *>(event);
                if (moved->event == m_root && moved->parent != m_root && !sameClient(moved->parent, home)
                    && isHelpers(moved->window))
                    m_strays.append(QStringLiteral("taken into window %1").arg(moved->parent));
            }
            free(event);
        }
        return m_strays;
    }

    bool windowManagerRunning()
    {
        const QByteArray name("_NET_SUPPORTING_WM_CHECK");
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, name.size(), name.constData()), nullptr);
        xcb_get_property_reply_t *check = atom ? xcb_get_property_reply(
                                                     m_connection,
                                                     xcb_get_property(m_connection, 0, m_root, atom->atom,
                                                                      XCB_ATOM_WINDOW, 0, 1),
                                                     nullptr)
                                               : nullptr;
        const bool running = check && xcb_get_property_value_length(check) == 4;
        free(check);
        free(atom);
        return running;
    }

    // The window that has the keyboard.
    xcb_window_t keyboardWindow()
    {
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t window = reply ? reply->focus : XCB_NONE;
        free(reply);
        return window;
    }

    // The helper's page window: the one mapped window of that class below `top`.
    xcb_window_t helperWindowBelow(xcb_window_t top)
    {
        xcb_query_tree_reply_t *reply = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, top), nullptr);
        xcb_window_t found = XCB_NONE;
        if (reply) {
            const xcb_window_t *children = xcb_query_tree_children(reply);
            for (int i = 0; i < xcb_query_tree_children_length(reply) && !found; ++i)
                found = isHelpers(children[i]) ? children[i] : helperWindowBelow(children[i]);
            free(reply);
        }
        return found;
    }

private:
    // Windows made by one connection share the bits above the resource mask.
    bool sameClient(xcb_window_t a, xcb_window_t b)
    {
        const uint32_t mask = xcb_get_setup(m_connection)->resource_id_mask;
        return (a & ~mask) == (b & ~mask);
    }

    bool isHelpers(xcb_window_t window) { return windowClass(window).startsWith(u"ovzdusak2-web"); }

    QString windowClass(xcb_window_t window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr);
        QString name;
        if (reply)
            name = QString::fromLatin1(static_cast<const char *>(xcb_get_property_value(reply)),
                                       xcb_get_property_value_length(reply))
                       .replace(QChar(0), QChar(' '))
                       .trimmed();
        free(reply);
        return name;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    QStringList m_strays;
};

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

} // namespace

// The page helper's life as the program's own window sees it: a real helper
// process under a real window manager (openbox) on an X server of the test's
// own, with keys and clicks that come through the X server as a person's do.
class tst_PageHelper : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWhenSeenInsideTheWindowAndEndsWhenHidden_data();
    void startsWhenSeenInsideTheWindowAndEndsWhenHidden();
    void keptWhileHiddenKeepsTheHelper();
    void crashedHelperIsReplacedAtTheNextShow();
    void helperThatStoppedAnsweringIsReplacedAtTheNextShow();
    void helperThatStopsAnsweringInViewIsReplacedAtARefresh();
    void keyboardEntersThePage_data();
    void keyboardEntersThePage();
    void tabLeavesThePageForTheNextControl();
    void windowKeysWorkFromThePage();

private:
    void showWindow();
    int fetches() const { return int(m_server->requestedPaths().count(QStringLiteral("/formular"))); }
    QString pageText();
    xcb_window_t helperWindow() { return m_desktop->helperWindowBelow(xcb_window_t(m_window->winId())); }

    std::unique_ptr<DesktopWatch> m_desktop;
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_before = nullptr;
    QLineEdit *m_after = nullptr;
    platform::WebBrowser *m_browser = nullptr;
};

void tst_PageHelper::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(QFileInfo(kHelper).isExecutable(), qPrintable(kHelper));
    // Started before this process by run-on-xvfb.sh --window-manager: one
    // started after the application would not show its first window.
    QVERIFY(DesktopWatch().windowManagerRunning());
}

void tst_PageHelper::init()
{
    m_desktop = std::make_unique<DesktopWatch>();
    m_server = std::make_unique<TestHttpServer>();
    // The field says when it has the keyboard and what was typed into it.
    m_server->route(QStringLiteral("/formular"), 200,
                    "<html><body><input id=field onfocus=\"document.getElementById('said').textContent='focused'\" "
                    "oninput=\"document.getElementById('said').textContent='typed:'+this.value\">"
                    "<p id=said>waiting</p></body></html>",
                    "text/html");
    m_window = std::make_unique<QWidget>();
    m_window->setWindowTitle(QStringLiteral("page helper"));
    auto *layout = new QVBoxLayout(m_window.get());
    m_before = new QLineEdit(m_window.get());
    m_browser = new platform::WebBrowser(m_window.get());
    m_browser->setMinimumSize(400, 300);
    m_after = new QLineEdit(m_window.get());
    layout->addWidget(m_before);
    layout->addWidget(m_browser);
    layout->addWidget(m_after);
    m_browser->Navigate(m_server->url(QStringLiteral("/formular")));
}

void tst_PageHelper::cleanup()
{
    m_window.reset();
    QTRY_VERIFY(helpers().isEmpty());
    m_server.reset();
    m_desktop.reset();
}

void tst_PageHelper::showWindow()
{
    m_window->show();
    // A window that no input led to is not given the keyboard by the window
    // manager by itself: the test asks for it.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

QString tst_PageHelper::pageText()
{
    QString text;
    bool done = false;
    m_browser->readPageText([&](const QString &plain) {
        text = plain;
        done = true;
    });
    return QTest::qWaitFor([&done] { return done; }, 10000) ? text.trimmed() : QStringLiteral("(no text came)");
}

void tst_PageHelper::startsWhenSeenInsideTheWindowAndEndsWhenHidden_data()
{
    QTest::addColumn<bool>("minimise");
    QTest::newRow("hidden, as in the tray") << false;
    QTest::newRow("minimised") << true;
}

// The helper starts with the shown page, its window goes into the program's
// without ever being a window of the desktop's own, and it ends once the page
// cannot be seen; the next show starts a new one that loads the page again.
void tst_PageHelper::startsWhenSeenInsideTheWindowAndEndsWhenHidden()
{
    QFETCH(bool, minimise);
    QVERIFY(helpers().isEmpty());
    m_browser->setReleaseDelayForTesting(0);
    showWindow();
    QTRY_COMPARE(fetches(), 1);
    QCOMPARE(helpers().size(), 1);
    const qint64 first = helpers().constFirst();
    QTRY_VERIFY(helperWindow() != XCB_NONE);
    QVERIFY2(m_desktop->strayHelperWindows(xcb_window_t(m_window->winId())).isEmpty(),
             qPrintable(m_desktop->strayHelperWindows(xcb_window_t(m_window->winId())).join(u", ")));
    QTRY_COMPARE(pageText(), QStringLiteral("waiting"));

    if (minimise)
        m_window->showMinimized();
    else
        m_window->hide();
    QTRY_VERIFY(helpers().isEmpty());
    QVERIFY(!m_browser->hasEngineView());
    QCOMPARE(m_browser->currentAddress(), m_server->url(QStringLiteral("/formular")));

    if (minimise)
        m_window->showNormal();
    else
        m_window->show();
    QTRY_COMPARE(fetches(), 2);
    QCOMPARE(helpers().size(), 1);
    QVERIFY(helpers().constFirst() != first);
    QTRY_VERIFY(helperWindow() != XCB_NONE);
    QCOMPARE(m_desktop->strayHelperWindows(xcb_window_t(m_window->winId())), QStringList());
}

void tst_PageHelper::keptWhileHiddenKeepsTheHelper()
{
    m_browser->setReleaseDelayForTesting(0);
    m_browser->setKeptWhileHidden(true);
    showWindow();
    QTRY_COMPARE(fetches(), 1);
    const QList<qint64> running = helpers();
    m_window->hide();
    QVERIFY(runWhatIsDueNow());
    QCOMPARE(helpers(), running);
    m_window->show();
    QVERIFY(runWhatIsDueNow());
    QCOMPARE(helpers(), running);
    QCOMPARE(fetches(), 1);
    m_browser->setKeptWhileHidden(false);
    m_window->hide();
    QTRY_VERIFY(helpers().isEmpty());
}

// A helper killed under the window takes nothing with it; a new one is
// started when the page is shown again, and loads the page the window kept.
void tst_PageHelper::crashedHelperIsReplacedAtTheNextShow()
{
    showWindow();
    QTRY_COMPARE(fetches(), 1);
    const qint64 crashed = helpers().constFirst();
    QCOMPARE(::kill(pid_t(crashed), SIGKILL), 0);
    QTRY_VERIFY(!m_browser->hasEngineView());
    // Painting again starts nothing: a helper that crashes at every start
    // would be started for ever.
    m_window->repaint();
    QVERIFY(runWhatIsDueNow());
    QVERIFY(helpers().isEmpty());
    m_before->setText(QStringLiteral("the window goes on"));
    QCOMPARE(m_before->text(), QStringLiteral("the window goes on"));

    m_window->hide();
    m_window->show();
    QTRY_COMPARE(fetches(), 2);
    QCOMPARE(helpers().size(), 1);
    QTRY_COMPARE(pageText(), QStringLiteral("waiting"));
}

// A helper that stopped (here: by SIGSTOP) does not answer when the page is
// shown again: it is killed and a new one shows the page.
void tst_PageHelper::helperThatStoppedAnsweringIsReplacedAtTheNextShow()
{
    m_browser->setReleaseDelayForTesting(60000);
    showWindow();
    QTRY_COMPARE(fetches(), 1);
    const qint64 stopped = helpers().constFirst();
    QCOMPARE(::kill(pid_t(stopped), SIGSTOP), 0);
    m_window->hide();
    m_window->show();
    QTRY_VERIFY_WITH_TIMEOUT(fetches() == 2, 20000);
    QTRY_VERIFY(!helpers().contains(stopped));
    QCOMPARE(helpers().size(), 1);
    QTRY_COMPARE(pageText(), QStringLiteral("waiting"));
}

// The window stays in view the whole time: the refresh finds the helper
// silent and replaces it.
void tst_PageHelper::helperThatStopsAnsweringInViewIsReplacedAtARefresh()
{
    showWindow();
    QTRY_COMPARE(fetches(), 1);
    const qint64 stopped = helpers().constFirst();
    QCOMPARE(::kill(pid_t(stopped), SIGSTOP), 0);
    m_browser->Refresh();
    QTRY_VERIFY_WITH_TIMEOUT(fetches() == 2, 20000);
    QTRY_VERIFY(!helpers().contains(stopped));
    QCOMPARE(helpers().size(), 1);
    QTRY_COMPARE(pageText(), QStringLiteral("waiting"));
}

void tst_PageHelper::keyboardEntersThePage_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Tab from the control before it") << "tab";
    QTest::newRow("Shift+Tab from the control after it") << "backtab";
    QTest::newRow("a click in the field") << "click";
}

// Typing reaches a field of the page, whichever way the keyboard came in.
void tst_PageHelper::keyboardEntersThePage()
{
    QFETCH(QString, way);
    showWindow();
    QTRY_COMPARE(pageText(), QStringLiteral("waiting"));
    QTRY_VERIFY(helperWindow() != XCB_NONE);
    if (way == u"tab") {
        m_before->setFocus();
        QTRY_VERIFY(m_before->hasFocus());
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
    } else if (way == u"backtab") {
        m_after->setFocus();
        QTRY_VERIFY(m_after->hasFocus());
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("shift+Tab")}));
    } else {
        m_after->setFocus();
        const QPoint field = m_browser->mapToGlobal(QPoint(30, 18));
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(field.x()), QString::number(field.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
    }
    QTRY_COMPARE(m_desktop->keyboardWindow(), helperWindow());
    QTRY_COMPARE(pageText(), QStringLiteral("focused"));
    QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("abc")}));
    QTRY_COMPARE(pageText(), QStringLiteral("typed:abc"));
    QVERIFY(m_before->text().isEmpty());
    QVERIFY(m_after->text().isEmpty());
}

// Tab past the page's last element gives the keyboard back to the window,
// to the control after the page.
void tst_PageHelper::tabLeavesThePageForTheNextControl()
{
    showWindow();
    QTRY_COMPARE(pageText(), QStringLiteral("waiting"));
    m_before->setFocus();
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
    QTRY_COMPARE(pageText(), QStringLiteral("focused"));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
    QTRY_VERIFY(m_after->hasFocus());
    QTRY_COMPARE(m_desktop->keyboardWindow(), xcb_window_t(m_window->winId()));
    QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("xyz")}));
    QTRY_COMPARE(m_after->text(), QStringLiteral("xyz"));
    QCOMPARE(pageText(), QStringLiteral("focused"));
}

// The window's own keys (its menu's) reach the window while the page has the
// keyboard; other keys go to the page.
void tst_PageHelper::windowKeysWorkFromThePage()
{
    auto *settings = new QAction(m_window.get());
    settings->setShortcut(QKeySequence(Qt::Key_F8));
    m_window->addAction(settings);
    QSignalSpy triggered(settings, &QAction::triggered);
    showWindow();
    QTRY_COMPARE(pageText(), QStringLiteral("waiting"));
    m_before->setFocus();
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
    QTRY_COMPARE(pageText(), QStringLiteral("focused"));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("F8"), QStringLiteral("type"), QStringLiteral("k")}));
    QTRY_COMPARE(pageText(), QStringLiteral("typed:k"));
    QCOMPARE(triggered.size(), 1);
    QCOMPARE(m_desktop->keyboardWindow(), helperWindow());
}

WIDGET_TEST_MAIN(tst_PageHelper)
#include "tst_pagehelper.moc"
