/*
 * Drives real main windows through layout, menus, tray icon, minimising and closing, and compares
 * what their controls report. Two windows last for the whole run: one is created but not shown and
 * keeps its initial state, the other is shown and shared by the tests. Tests that change the
 * shared window put back its size or ticks, because the next ones start from them. Closing and
 * starting minimised are tried on windows made inside the test, together with the settings file,
 * which has to be gone again before another window is made.
 */
#include "viewer/about/AboutDialog.h"
#include "viewer/compact/CompactMode.h"
#include "viewer/program/ApplicationSetup.h"
#include "viewer/program/PictureSets.h"
#include "viewer/window/TextFit.h"
#include "viewer/window/MainWindow.h"

#include "platform/DateTimeText.h"
#include "platform/Pie.h"
#include "platform/ProfileFile.h"
#include "platform/StatusBar.h"
#include "platform/Timer.h"
#include "platform/web/WebBrowser.h"
#include "tests/support/Controls.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>
#include <QSystemTrayIcon>
#include <QToolButton>

namespace {

// Gives the caption of a widget whatever its class, so that one data column can hold the expected
// text of labels, edits, buttons and groups. Check boxes, push buttons and tool buttons all come
// in through QAbstractButton.
QString textOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return group->title();
    // Panels, arrows and the like have no caption; their rows expect an empty text.
    return {};
}

// One menu entry, used both for the expected rows and for what itemsOf reads. The constructor's
// defaults let a row give just the text, or the text and a shortcut.
struct MenuItem
{
    MenuItem(QString text = {}, QKeySequence shortcut = {}, bool isDefault = false)
        : text(std::move(text)), shortcut(std::move(shortcut)), isDefault(isDefault)
    {
    }
    QString text;
    QKeySequence shortcut;
    bool isDefault;
};

// Flattens a menu into comparable entries, in menu order. A separator becomes the text "-". The
// default entry is recognised by the bold font of the action itself, not by QMenu::defaultAction,
// which trayIcon checks apart from this.
QList<MenuItem> itemsOf(const QMenu *menu)
{
    QList<MenuItem> items;
    for (const QAction *action : menu->actions())
        items.append({action->isSeparator() ? QStringLiteral("-") : action->text(), action->shortcut(),
                      action->font().bold()});
    return items;
}

} // namespace

// Lets the list travel through the test-data column in menus_data and the QFETCH in menus. The
// macro has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<MenuItem>)

class tst_MainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void initialDisplays();
    void startUpSequence();
    void layoutFollowsTheWindowSize();
    void menus_data();
    void menus();
    void trayIcon();
    void minimiseAndRestore_data();
    void minimiseAndRestore();
    void captionsAsTheWindowSystemShowsThem();
    void closing_data();
    void closing();
    void failedSaveKeepsTheWindowOpen();
    void minimisedAtStart_data();
    void minimisedAtStart();
    void smallestWindowKeepsThePartsApart_data();
    void smallestWindowKeepsThePartsApart();

private:
    // A window as created, before the start-up sequence has filled it.
    std::unique_ptr<MainWindow> m_created;
    // The shown window, shared by the tests. Owned here through a bare pointer and deleted in
    // cleanupTestCase.
    MainWindow *m_window = nullptr;
    // Made before the first window and released after the last one.
    std::unique_ptr<ProgramFolder> m_folder;
    // The time just before the window was shown, the lower bound for the start time that
    // startUpSequence reads.
    QString m_startText;
};

// The order matters: old settings go first so that none reach the windows, then the folder is
// made, then both windows. The caption and the web view's place are checked before show(), because
// showing the window changes both.
void tst_MainWindow::initTestCase()
{
    QFile::remove(platform::settingsFilePath());
    m_folder = std::make_unique<ProgramFolder>();
    m_created = std::make_unique<MainWindow>();
    m_window = new MainWindow;
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Ovzdusak2"));
    // The designed place, small and in the middle; startUpSequence finds the view stretched over
    // the window's width.
    QCOMPARE(control<platform::WebBrowser>(m_window, "webView")->geometry(), QRect(384, 328, 67, 38));
    // Has to be taken before show(), or the start time in the window could be earlier than this
    // bound.
    m_startText = platform::nowText();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// Both windows go before the folder they were made in, and the settings file is removed last, when
// no window is left.
void tst_MainWindow::cleanupTestCase()
{
    delete m_window;
    m_created.reset();
    m_folder.reset();
    QFile::remove(platform::settingsFilePath());
}

// Places are x, y, width and height within the named parent, not within the window.
void tst_MainWindow::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    // The control's name serves as the row's tag too, so a failure names the control.
    const auto row = [](const char *name, const char *parent, QRect place, const QString &text) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << place << text;
    };
    row("updateIntervalsGroup", "topPanel", {3, 0, 126, 84}, QStringLiteral(" Aktualizace "));
    row("updateIntervalEdit", "updateIntervalsGroup", {59, 11, 25, 21}, QStringLiteral("30"));
    row("updateIntervalArrows", "updateIntervalsGroup", {84, 11, 16, 21}, QString());
    row("forecastIntervalEdit", "updateIntervalsGroup", {59, 34, 25, 21}, QStringLiteral("30"));
    row("forecastIntervalArrows", "updateIntervalsGroup", {84, 34, 16, 21}, QString());
    row("webcamIntervalEdit", "updateIntervalsGroup", {59, 58, 25, 21}, QStringLiteral("30"));
    row("webcamIntervalArrows", "updateIntervalsGroup", {84, 58, 16, 21}, QString());
    row("sourcesGroup", "topPanel", {130, 0, 136, 59}, QStringLiteral(" Zdrojová data "));
    row("updateButton", "topPanel", {131, 59, 134, 13}, QStringLiteral("Ovzdušák2"));
    row("pageRefreshButton", "topPanel", {131, 72, 134, 13}, QStringLiteral("Aktualizovat"));
    row("readingsPanel", "topPanel", {267, -1, 182, 84}, QString());
    row("thermometerPicture", "readingsPanel", {0, 2, 34, 81}, QString());
    row("windPie", "readingsPanel", {40, 5, 65, 68}, QString());
    // Larger than readingsPanel (185 x 89 against 182 x 84) and placed at its corner, so it covers
    // the whole panel.
    row("hoverArea", "readingsPanel", {0, 0, 185, 89}, QString());
    // Lies 100 pixels above the top of clientArea and is therefore out of sight, though it exists
    // as a normal child widget.
    row("recordEdit", "clientArea", {100, -100, 213, 21}, QStringLiteral("Pocasi"));
    row("settingsHeading", "clientArea", {175, 98, 100, 24}, QStringLiteral("Nastavení"));
    row("generalGroup", "clientArea", {8, 128, 177, 124}, QStringLiteral(" Obecné "));
    row("offlineCheck", "generalGroup", {8, 16, 161, 17}, QStringLiteral("Offline režim"));
    row("saveOnExitCheck", "generalGroup", {8, 33, 161, 17}, QStringLiteral("Při ukončení uložit nastavení"));
    row("updateAtStartCheck", "generalGroup", {8, 50, 161, 17}, QStringLiteral("Po spuštění stáhnout data"));
    row("noPageRefreshCheck", "generalGroup", {9, 67, 161, 17}, QStringLiteral("Neaktualizovat PočWebCam"));
    row("startMinimizedCheck", "generalGroup", {10, 84, 159, 17}, QStringLiteral("Spouštět minimalizovaně"));
    row("autostartCheck", "generalGroup", {10, 101, 159, 17}, QStringLiteral("Spouštět po přihlášení"));
    row("downloaderGroup", "clientArea", {192, 128, 249, 49}, QStringLiteral(" Získávání dat "));
    row("downloaderPathEdit", "downloaderGroup", {48, 17, 167, 21}, QString());
    row("browseDownloaderButton", "downloaderGroup", {216, 17, 25, 23}, QString());
    row("compactGroup", "clientArea", {192, 179, 249, 84}, QStringLiteral(" TinyOvzdušák "));
    row("opacityEdit", "compactGroup", {72, 16, 33, 21}, QStringLiteral("175"));
    row("opacityArrows", "compactGroup", {105, 16, 16, 21}, QString());
    row("opaqueOnHoverCheck", "compactGroup", {8, 43, 233, 17}, QStringLiteral("Při přejezdu myši přes okno zviditelnit"));
    row("stayOnTopCheck", "compactGroup", {9, 61, 232, 17}, QStringLiteral("Okno vždy navrchu"));
    row("proxyHint", "clientArea", {24, 272, 409, 13},
        QStringLiteral("Proxy server nakonfigurujte v souboru nastavení (ini) použitého downloaderu dat (ZDK)"));
    row("addStationButton", "clientArea", {8, 300, 132, 25}, QStringLiteral("Přidat stanici…"));
    row("saveButton", "clientArea", {148, 300, 75, 25}, QStringLiteral("Uložit"));
    row("closeSettingsButton", "clientArea", {228, 300, 75, 25}, QStringLiteral("Zavřít"));
}

// Looks the control up in the window that was not shown, so that neither the start-up nor a resize
// has moved anything. The parent is checked before the position, because a position means nothing
// without it.
void tst_MainWindow::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    auto *control = m_created->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    // At its place; larger only where its text needs it.
    QCOMPARE(control->pos(), place.topLeft());
    // Fonts differ between machines, so a control may be larger than designed but not smaller.
    QVERIFY2(control->width() >= place.width() && control->height() >= place.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(control->width()).arg(control->height())));
    // Extra size is accepted only if the size hint asks for it. A button designed as 75 x 25 that
    // turns out 80 wide passes when its hint is wider than 75 or higher than 25, and fails
    // otherwise.
    if (control->width() > place.width() || control->height() > place.height())
        QVERIFY(control->sizeHint().width() > place.width() || control->sizeHint().height() > place.height());
    QCOMPARE(textOf(control), text);
}

// Covers the texts and states that have no row in controlsAtTheirPlaces. It reads the window that
// was not shown, since the start-up replaces some of them, such as the start time.
void tst_MainWindow::initialDisplays()
{
    const QList<std::pair<const char *, QString>> labels = {
        {"updateIntervalLabel", QStringLiteral("Ovzdušák")},  {"updateIntervalUnit", QStringLiteral("min")},
        {"forecastIntervalLabel", QStringLiteral("Počasí")},     {"forecastIntervalUnit", QStringLiteral("min")},
        {"webcamIntervalLabel", QStringLiteral("WebCam")},     {"webcamIntervalUnit", QStringLiteral("sec")},
        {"temperatureCaption", QStringLiteral("Aktuální teplota")}, {"temperatureLabel", QStringLiteral("Neznámá")},
        {"windCaption", QStringLiteral("Vítr fouká v úhlu")}, {"windLabel", QStringLiteral("neznámém")},
        {"cloudinessCaption", QStringLiteral("Oblačnost:")}, {"cloudinessLabel", QStringLiteral("Neznámá")},
        {"ageCaption", QStringLiteral("Zatím žádné měření")}, {"ageLabel", QString()},
        {"startedCaption", QStringLiteral("Spuštěno")},  {"downloaderLabel", QStringLiteral("ZDK")},
        {"opacityLabel", QStringLiteral("Průhlednost")},
    };
    for (const auto &[name, text] : labels)
        QCOMPARE(textOf(m_created->findChild<QWidget *>(QLatin1String(name))), text);

    QCOMPARE(control<QLabel>(m_created, "forecastLabel")->text(),
             QStringLiteral("Předpověď na zítřek přijde se záznamem stanice."));
    QCOMPARE(control<QLabel>(m_created, "forecastLabel")->font().pixelSize(), 13);
    QVERIFY(control<QLabel>(m_created, "temperatureLabel")->font().bold());
    QVERIFY(control<QToolButton>(m_created, "updateButton")->font().bold());
    QCOMPARE(m_created->font().pixelSize(), 11);
    QCOMPARE(control<platform::Pie>(m_created, "windPie")->startAngle(), 180);
    QCOMPARE(control<platform::Pie>(m_created, "windPie")->endAngle(), 90);
    QVERIFY(control<QLabel>(m_created, "thermometerPicture")->pixmap().isNull());
    QCOMPARE(control<QComboBox>(m_created, "stationCombo")->count(), 0);
    QCOMPARE(control<QComboBox>(m_created, "pageCombo")->count(), 0);
    for (int panel = 0; panel < 3; ++panel)
        QCOMPARE(control<platform::StatusBar>(m_created, "statusBar")->panelText(panel), QString());
    // Both timers have their interval of one second already but stand still until the window
    // starts up.
    QVERIFY(!control<platform::Timer>(m_created, "updateTimer")->enabled());
    QCOMPARE(control<platform::Timer>(m_created, "updateTimer")->interval(), 1000);
    QCOMPARE(control<platform::Timer>(m_created, "pageRefreshTimer")->interval(), 1000);
    QVERIFY(!control<platform::Timer>(m_created, "pageRefreshTimer")->enabled());
    QCOMPARE(control<QSystemTrayIcon>(m_created, "trayIcon")->toolTip(), QStringLiteral("Ovzdušák2"));
    // A placeholder; in the shown window startUpSequence finds a time here.
    QCOMPARE(control<QLabel>(m_created, "startedLabel")->text(), QStringLiteral("neznámo kdy"));
}

// Looks at the results of the show() in initTestCase. It runs before the tests that resize or
// minimise the shared window, so the sizes are those of a fresh start.
void tst_MainWindow::startUpSequence()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Ovzdušák2"));
    QCOMPARE(m_window->centralWidget()->size(), QSize(451, 416));
    // The web view fills the middle, down to the forecast (its two lines may
    // need a pixel more than designed), and covers the settings panel.
    const QRect forecast = control<QLabel>(m_window, "forecastLabel")->geometry();
    // The status bar takes the lowest 19 rows, 397 to 415. QRect::bottom() is the last row inside
    // the rectangle, so the forecast has to end at 396.
    QCOMPARE(forecast.bottom(), 416 - 19 - 1);
    // From 31 to 47 pixels: room for two lines of text, but less than three lines of 16.
    QVERIFY(forecast.height() >= 31 && forecast.height() < 3 * 16);
    // The top panel is 87 high, so the view starts at 87 and its height is what remains above the
    // forecast.
    QCOMPARE(control<platform::WebBrowser>(m_window, "webView")->geometry(), QRect(0, 87, 451, forecast.top() - 87));
    // The save button's centre is at 185, 312. The forecast starts at row 350 or lower, so the
    // point lies inside the web view. childAt returns the innermost child, which may be a widget
    // within the view, hence the two accepted answers.
    QWidget *atButton = m_window->centralWidget()->childAt(control<QPushButton>(m_window, "saveButton")->geometry().center());
    QVERIFY(atButton == control<platform::WebBrowser>(m_window, "webView") || control<platform::WebBrowser>(m_window, "webView")->isAncestorOf(atButton));
    const QString started = wholeText(control<QLabel>(m_window, "startedLabel"));
    // The label must lie between the time taken before show() and the time now. The times are
    // compared as strings, and a text equal to either bound passes.
    QVERIFY2(started >= m_startText && started <= platform::nowText(), qPrintable(started));
}

// Grows the client area from 451 x 416 to 551 x 476 and expects the parts to follow: the top panel
// and the status bar keep their heights of 87 and 19, and the web view takes up the rest.
void tst_MainWindow::layoutFollowsTheWindowSize()
{
    const QSize before = m_window->size();
    m_window->resize(before + QSize(100, 60));
    // A resize takes effect through the window system, so the new size is waited for before any
    // geometry is read.
    QTRY_COMPARE(m_window->centralWidget()->size(), QSize(551, 476));
    QCOMPARE(control<QFrame>(m_window, "topPanel")->geometry(), QRect(0, 0, 551, 87));
    QCOMPARE(control<platform::StatusBar>(m_window, "statusBar")->geometry(), QRect(0, 476 - 19, 551, 19));
    const QRect forecast = control<QLabel>(m_window, "forecastLabel")->geometry();
    // The height is taken from the label itself, because it depends on the font; what is checked
    // is that the forecast sits on the status bar and spans the width.
    QCOMPARE(forecast, QRect(0, 476 - 19 - forecast.height(), 551, forecast.height()));
    QVERIFY(forecast.height() >= 31);
    QCOMPARE(control<platform::WebBrowser>(m_window, "webView")->geometry(), QRect(0, 87, 551, forecast.top() - 87));
    // The window is shared, so the old size is restored and waited for as well.
    m_window->resize(before);
    QTRY_COMPARE(m_window->centralWidget()->size(), QSize(451, 416));
}

// Entries are given in menu order as text, shortcut and default mark, with "-" for a separator.
// The first column is the menu's object name, not its caption.
void tst_MainWindow::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QList<MenuItem>>("items");
    QTest::newRow("Program") << "Program1"
                             << QList<MenuItem>{{QStringLiteral("Aktualizovat ovzdušák"), Qt::Key_F5, true},
                                                {QStringLiteral("Předpověď počasí")},
                                                {QStringLiteral("Graf teplot")},
                                                {QStringLiteral("Uložit historii jako CSV…")},
                                                {QStringLiteral("Mapa ovzdušáků")},
                                                {QStringLiteral("Teplotní rekordy")},
                                                {QStringLiteral("-")},
                                                {QStringLiteral("TinyOvzdušák"), Qt::Key_F7},
                                                {QStringLiteral("Nastavení"), Qt::Key_F8},
                                                {QStringLiteral("-")},
                                                {QStringLiteral("Konec"), QKeySequence(Qt::CTRL | Qt::Key_Q)}};
    QTest::newRow("Nápověda") << "Napoveda1"
                              << QList<MenuItem>{{QStringLiteral("Obsah"), Qt::Key_F1},
                                                 {QStringLiteral("Rejstřík")},
                                                 {QStringLiteral("Internetový manuál"), QKeySequence(Qt::CTRL | Qt::Key_F1)},
                                                 {QStringLiteral("-")},
                                                 {QStringLiteral("Multiportál Zumix")},
                                                 {QStringLiteral("Homepage Ovzdušáku")},
                                                 {QStringLiteral("-")},
                                                 {QStringLiteral("Poděkování")},
                                                 {QStringLiteral("Online ovzdušáky")},
                                                 {QStringLiteral("O programu...."), QKeySequence(Qt::CTRL | Qt::Key_A)}};
    QTest::newRow("tray") << "trayMenu"
                          << QList<MenuItem>{{QStringLiteral("Aktualizovat"), QKeySequence(Qt::CTRL | Qt::Key_A)},
                                             {QStringLiteral("Obnovit"), {}, true},
                                             {QStringLiteral("-")},
                                             {QStringLiteral("Konec"), QKeySequence(Qt::CTRL | Qt::Key_Q)}};
}

// Compares with the shown window, after its start-up.
void tst_MainWindow::menus()
{
    QFETCH(QString, menu);
    QFETCH(QList<MenuItem>, items);
    const auto *found = m_window->findChild<QMenu *>(menu);
    QVERIFY(found);
    const QList<MenuItem> actual = itemsOf(found);
    // The sizes have to match first: the loop indexes both lists by the expected length.
    QCOMPARE(actual.size(), items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        QCOMPARE(actual[i].text, items[i].text);
        QCOMPARE(actual[i].shortcut, items[i].shortcut);
        QCOMPARE(actual[i].isDefault, items[i].isDefault);
    }
}

// Checks the menu bar, the tray icon and the menu pictures of the shown window. Icons are compared
// by their pixels, since QIcon has no comparison of its own.
void tst_MainWindow::trayIcon()
{
    const QList<QAction *> bar = m_window->menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar.last()->text(), QStringLiteral("Nápověda"));

    QVERIFY(control<QSystemTrayIcon>(m_window, "trayIcon")->isVisible());
    // Before any record: no number that could be read as 0 °C.
    QCOMPARE(pixelsOf(control<QSystemTrayIcon>(m_window, "trayIcon")->icon()), pixelsOf(noReadingIcon()));
    QCOMPARE(control<QSystemTrayIcon>(m_window, "trayIcon")->contextMenu(), control<QMenu>(m_window, "trayMenu"));
    // The entry that the menu itself holds as default, besides the bold font that menus() reads.
    QCOMPARE(control<QMenu>(m_window, "trayMenu")->defaultAction()->text(), QStringLiteral("Obnovit"));
    // Ties each action to its position in the picture set; reordering the set would change the
    // pictures in the menus.
    QCOMPARE(pixelsOf(control<QAction>(m_window, "settingsAction")->icon()), pixelsOf(makeMenuPictures().icon(0)));
    QCOMPARE(pixelsOf(control<QAction>(m_window, "quitAction")->icon()), pixelsOf(makeMenuPictures().icon(1)));
    QCOMPARE(pixelsOf(control<QAction>(m_window, "helpContentsAction")->icon()), pixelsOf(makeMenuPictures().icon(2)));
    QCOMPARE(pixelsOf(control<QAction>(m_window, "helpIndexAction")->icon()), pixelsOf(makeMenuPictures().icon(3)));
    QCOMPARE(pixelsOf(control<QAction>(m_window, "portalAction")->icon()), pixelsOf(makeMenuPictures().icon(4)));
}

// The page timer is expected to run after the restore exactly where the refresh is not switched
// off. The three ways to restore are told apart by the text in restoredBy.
void tst_MainWindow::minimiseAndRestore_data()
{
    QTest::addColumn<bool>("noWebRefresh");
    QTest::addColumn<QString>("restoredBy");
    QTest::addColumn<bool>("pageTimerAfterRestore");
    QTest::newRow("double click, refresh on") << false << "double click" << true;
    QTest::newRow("double click, Neaktualizovat PočWebCam ticked") << true << "double click" << false;
    QTest::newRow("click") << false << "click" << true;
    QTest::newRow("Obnovit") << false << "Obnovit" << true;
}

// Minimising has to stop the page refresh and leave the update timer running, and each way back
// has to restart the page refresh unless the check box forbids it.
void tst_MainWindow::minimiseAndRestore()
{
    QFETCH(bool, noWebRefresh);
    QFETCH(QString, restoredBy);
    QFETCH(bool, pageTimerAfterRestore);
    control<QCheckBox>(m_window, "noPageRefreshCheck")->setChecked(noWebRefresh);
    // Both timers are switched on by hand, so the row does not depend on what an earlier test left
    // behind, and a stopped timer afterwards can only come from minimising.
    control<platform::Timer>(m_window, "updateTimer")->setEnabled(true);
    control<platform::Timer>(m_window, "pageRefreshTimer")->setEnabled(true);

    m_window->showMinimized();
    // The window learns of its new state through an event, so the stop is waited for. The update
    // timer is read after that, when the change has been handled.
    QTRY_VERIFY(!control<platform::Timer>(m_window, "pageRefreshTimer")->enabled());
    QVERIFY(control<platform::Timer>(m_window, "updateTimer")->enabled());

    auto *tray = control<QSystemTrayIcon>(m_window, "trayIcon");
    // The signal is emitted directly, as the tray would send it, so no click on a real tray is
    // needed. A text other than the two clicks falls through to the menu entry.
    if (restoredBy == u"double click")
        emit tray->activated(QSystemTrayIcon::DoubleClick);
    else if (restoredBy == u"click")
        emit tray->activated(QSystemTrayIcon::Trigger);
    else
        control<QAction>(m_window, "trayRestoreAction")->trigger();
    QTRY_VERIFY(!m_window->isMinimized());
    QVERIFY(m_window->isVisible());
    QCOMPARE(control<platform::Timer>(m_window, "pageRefreshTimer")->enabled(), pageTimerAfterRestore);
    // Unticked again for the next row and the tests after it, which use the same window.
    control<QCheckBox>(m_window, "noPageRefreshCheck")->setChecked(false);
}

// What the title bars show: the caption alone, nothing appended.
void tst_MainWindow::captionsAsTheWindowSystemShowsThem()
{
    // Qt can append the application's display name to captions on X11, and windowTitle() would not
    // show it. The program's own setup is therefore applied before the window system is asked.
    configureApplication();
    // Asks the X server through the xprop tool, which has to be installed. It prints a line such
    // as _NET_WM_NAME = "Ovzdušák2"; the text after the first quote is taken, and the closing
    // quote is cut off as the last character.
    const auto shownCaption = [](const QWidget *window) {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                              QStringLiteral("-notype"), QStringLiteral("_NET_WM_NAME")});
        xprop.waitForFinished();
        const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
        return line.mid(line.indexOf(u'"') + 1).chopped(1);
    };
    QCOMPARE(shownCaption(m_window), QStringLiteral("Ovzdušák2"));
    auto *about = control<AboutDialog>(m_window, "aboutDialog");
    about->show();
    // The dialog needs its window on the X server before its caption can be asked for.
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QCOMPARE(shownCaption(about), QStringLiteral("O programu..."));
    about->hide();
}

// saveAtExit is both the state of the check box and the expected answer to whether a settings file
// exists afterwards.
void tst_MainWindow::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("saveAtExit");
    QTest::newRow("Konec in the main menu, no saving") << "menu" << false;
    QTest::newRow("Konec in the tray menu, saving") << "tray" << true;
    QTest::newRow("Ctrl+Q") << "keys" << false;
    QTest::newRow("close button, saving") << "close" << true;
}

// Each row closes a window of its own, so the shared one stays open.
void tst_MainWindow::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, saveAtExit);
    // Without an old file, one that exists after the close must have been written by it.
    QFile::remove(platform::settingsFilePath());
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Xvfb has no window manager to hand out activation.
    QApplication::setActiveWindow(&window);
    QVERIFY(window.isActiveWindow());
    control<QCheckBox>(&window, "saveOnExitCheck")->setChecked(saveAtExit);
    // Differs from the initial 30, so the value in the file can only come from this edit.
    control<QLineEdit>(&window, "updateIntervalEdit")->setText(QStringLiteral("45"));
    QSignalSpy closed(&window, &MainWindow::closed);

    // Ctrl+Q is sent as a key press to the window, which is why the window had to be made active
    // above. Anything but the first three words closes the window directly.
    if (how == u"menu")
        control<QAction>(&window, "quitAction")->trigger();
    else if (how == u"tray")
        control<QAction>(&window, "trayQuitAction")->trigger();
    else if (how == u"keys")
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    else
        window.close();

    // Waits for the signal before looking at the window and the file.
    QTRY_COMPARE(closed.size(), 1);
    QVERIFY(!window.isVisible());
    QCOMPARE(QFile::exists(platform::settingsFilePath()), saveAtExit);
    if (saveAtExit) {
        const platform::ProfileFile settings(platform::settingsFilePath());
        // The fallbacks given here differ from the expected values, so a missing key fails the
        // comparison.
        QCOMPARE(settings.readString(QStringLiteral("Main"), QStringLiteral("OvzInt"), {}), QStringLiteral("45"));
        // No path was entered in this test, so the file gets the downloader in the current folder.
        QCOMPARE(settings.readString(QStringLiteral("ZiskDat"), QStringLiteral("ZDK"), {}),
                 QDir::currentPath() + QStringLiteral("/zdk"));
        QCOMPARE(settings.readInteger(QStringLiteral("Main"), QStringLiteral("OnLineOvz"), 0), -1);
        QCOMPARE(settings.readString(QStringLiteral("TinyOvz"), QStringLiteral("AOT"), {}), QStringLiteral("1"));
    }
}

// A settings file that cannot be written stops the close, with the error shown.
void tst_MainWindow::failedSaveKeepsTheWindowOpen()
{
    // An old settings file has to go first, since mkpath cannot make a folder where a file stands.
    QFile::remove(platform::settingsFilePath());
    // A folder under the settings file's own name cannot be opened for writing, which makes the
    // save fail whatever the user's rights are.
    QVERIFY(QDir().mkpath(platform::settingsFilePath()));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    control<QCheckBox>(&window, "saveOnExitCheck")->setChecked(true);
    QSignalSpy closed(&window, &MainWindow::closed);
    {
        // Must exist before the trigger: the error box is modal and would block trigger() until it
        // is answered. The scope ends it before the second close.
        ModalAnswerer answerer;
        control<QAction>(&window, "quitAction")->trigger();
        QCOMPARE(answerer.boxes().size(), 1);
        QCOMPARE(answerer.boxes()[0].text, QStringLiteral("Unable to write to %1.").arg(platform::settingsFilePath()));
        QCOMPARE(answerer.boxes()[0].icon, QMessageBox::Critical);
    }
    // The failed save leaves the window visible, and closed has not been emitted.
    QVERIFY(window.isVisible());
    QCOMPARE(closed.size(), 0);

    // rmdir removes an empty folder only, so this also shows that nothing was written into it. It
    // frees the path for the tests that follow.
    QVERIFY(QDir().rmdir(platform::settingsFilePath()));
    // With saving off, the same action has to close the window at once, which shows that the
    // failure has left nothing behind that blocks it.
    control<QCheckBox>(&window, "saveOnExitCheck")->setChecked(false);
    control<QAction>(&window, "quitAction")->trigger();
    QCOMPARE(closed.size(), 1);
}

// True starts minimised through the settings file, false through the call to minimizeAtStart.
void tst_MainWindow::minimisedAtStart_data()
{
    QTest::addColumn<bool>("setting");
    QTest::newRow("Spouštět minimalizovaně") << true;
    QTest::newRow("--minimized") << false;
}

// Both ways have to end in the same state: minimised with the page refresh stopped, and back to
// normal on a double click in the tray.
void tst_MainWindow::minimisedAtStart()
{
    QFETCH(bool, setting);
    // Written before the window is made, so the setting is there whenever the window reads it. The
    // other row runs without a file, so its result rests on the call alone.
    if (setting)
        platform::ProfileFile(platform::settingsFilePath()).writeBool(QStringLiteral("Obecne"), QStringLiteral("StartMin"), true);
    MainWindow window;
    // Asked for before show(), while the window has not yet appeared.
    if (!setting)
        window.minimizeAtStart();
    window.show();
    QTRY_VERIFY(window.isMinimized());
    QVERIFY(!control<platform::Timer>(&window, "pageRefreshTimer")->enabled());

    emit control<QSystemTrayIcon>(&window, "trayIcon")->activated(QSystemTrayIcon::DoubleClick);
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(control<platform::Timer>(&window, "pageRefreshTimer")->enabled());
    // Later paints never minimise again.
    window.repaint();
    QVERIFY(!window.isMinimized());
    // Otherwise StartMin would still hold for the windows made after this one.
    QFile::remove(platform::settingsFilePath());
}

// The sizes asked for are too small in width, in height or in both. An empty forecast leaves the
// window's text as it is. The row with the long forecast comes last, because the record it enters
// is not taken back.
void tst_MainWindow::smallestWindowKeepsThePartsApart_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<bool>("afterCompactMode");
    QTest::addColumn<QString>("forecast");
    QTest::newRow("narrow") << QSize(200, 500) << false << QString();
    QTest::newRow("low") << QSize(500, 150) << false << QString();
    QTest::newRow("tiny") << QSize(40, 40) << false << QString();
    QTest::newRow("tiny, after compact mode") << QSize(40, 40) << true << QString();
    QTest::newRow("low, a forecast of many lines")
        << QSize(500, 150) << false
        << QStringLiteral("Zítra bude převážně oblačno až zataženo, na horách místy sněžení, nejvyšší denní teploty "
                          "-2 až 2 °C, v polohách nad 1000 m kolem -6 °C, mírný jihozápadní vítr 2 až 6 m/s, "
                          "v noci a ráno místy mlhy, ojediněle mrznoucí mrholení a náledí.");
}

// However small the user makes the window, the settings panel under the page
// stays clear of the forecast and the status bar, and nothing shows through.
void tst_MainWindow::smallestWindowKeepsThePartsApart()
{
    QFETCH(QSize, asked);
    QFETCH(bool, afterCompactMode);
    QFETCH(QString, forecast);
    // Kept for the end of the test, so each row starts from the same size.
    const QSize before = m_window->size();
    // Goes into compact mode and back, to show that the normal layout's smallest size still holds
    // afterwards.
    if (afterCompactMode) {
        part<CompactMode>(m_window)->toggle();
        QVERIFY(part<CompactMode>(m_window)->hasCompactLayout());
        part<CompactMode>(m_window)->toggle();
        QVERIFY(!part<CompactMode>(m_window)->hasCompactLayout());
    }
    // The forecast is the ninth field of a record. It is entered through the record edit, the way
    // a real record arrives, so the label has to grow to many lines before the window is made
    // small.
    if (!forecast.isEmpty())
        control<QLineEdit>(m_window, "recordEdit")->setText(QStringLiteral("Kopec|90|2||jasno|5||Kopec|%1|")
                                                               .arg(forecast));
    m_window->resize(asked);
    // expandedTo takes the larger value for width and height separately: for 200 x 500, the height
    // stays 500 unless the minimum is greater. The minimum is read again at each try, as the
    // layout may still be changing it.
    QTRY_COMPARE(m_window->size(), asked.expandedTo(m_window->minimumSize()));
    // The central widget may lag behind the window, so it is waited for too; the menu bar is all
    // that takes height from it.
    QTRY_COMPARE(m_window->centralWidget()->size(),
                 m_window->size() - QSize(0, m_window->menuBar()->height()));
    // Opens the settings panel, so the places read below are those the user sees.
    control<QAction>(m_window, "settingsAction")->trigger();

    QWidget *client = m_window->centralWidget();
    const QRect forecastPlace = control<QLabel>(m_window, "forecastLabel")->geometry();
    const QRect statusBar = control<QWidget>(m_window, "statusBar")->geometry();
    // Both bottoms are the last row inside, so "less than" allows the parts to touch: a forecast
    // ending at row 396 and a status bar starting at 397 pass.
    QVERIFY2(forecastPlace.bottom() < statusBar.top() && statusBar.bottom() < client->height(),
             qPrintable(QStringLiteral("forecast bottom %1, status bar %2..%3 in %4")
                            .arg(forecastPlace.bottom())
                            .arg(statusBar.top())
                            .arg(statusBar.bottom())
                            .arg(client->height())));
    // These are direct children of the client area, as the forecast is measured there too, so
    // their places can be compared without mapping. The controls inside the groups are not looked
    // at separately.
    for (const char *name : {"settingsHeading", "generalGroup", "downloaderGroup", "compactGroup", "proxyHint",
                             "addStationButton", "saveButton", "closeSettingsButton"}) {
        const QRect place = control<QWidget>(m_window, name)->geometry();
        // A control has to end above the forecast and inside the right edge. The message lists the
        // numbers, since the sizes depend on the fonts of the machine.
        QVERIFY2(place.bottom() < forecastPlace.top() && place.right() < client->width(),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5, forecast from %6, client %7 wide")
                                .arg(QLatin1String(name))
                                .arg(place.x())
                                .arg(place.y())
                                .arg(place.width())
                                .arg(place.height())
                                .arg(forecastPlace.top())
                                .arg(client->width())));
    }
    // The action is triggered a second time and the old size restored, because the next row goes
    // on with the same window.
    control<QAction>(m_window, "settingsAction")->trigger();
    m_window->resize(before);
    QTRY_COMPARE(m_window->size(), before);
}

WIDGET_TEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
