#include "viewer/PictureSets.h"
#include "viewer/TMain.h"

#include "platform/DateTimeText.h"
#include "platform/Pie.h"
#include "platform/ProfileFile.h"
#include "platform/StatusBar.h"
#include "platform/Timer.h"
#include "platform/web/WebBrowser.h"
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
#include <QPushButton>
#include <QSignalSpy>
#include <memory>
#include <QToolButton>

namespace {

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
    return {};
}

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

QList<MenuItem> itemsOf(const QMenu *menu)
{
    QList<MenuItem> items;
    for (const QAction *action : menu->actions())
        items.append({action->isSeparator() ? QStringLiteral("-") : action->text(), action->shortcut(),
                      action->font().bold()});
    return items;
}

} // namespace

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
    void obnovitDoesNothing();
    void closing_data();
    void closing();
    void failedSaveKeepsTheWindowOpen();
    void minimisedAtStart();

private:
    // A window as created, before the start-up sequence has filled it.
    std::unique_ptr<TMain> m_created;
    TMain *m_window = nullptr;
    std::unique_ptr<ProgramFolder> m_folder;
    QString m_startText;
};

void tst_MainWindow::initTestCase()
{
    QFile::remove(platform::settingsFilePath());
    m_folder = std::make_unique<ProgramFolder>();
    m_created = std::make_unique<TMain>();
    m_window = new TMain;
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Ovzdusak2"));
    QCOMPARE(m_window->CppWebBrowser1->geometry(), QRect(384, 328, 67, 38));
    m_startText = platform::nowText();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_MainWindow::cleanupTestCase()
{
    delete m_window;
    m_created.reset();
    m_folder.reset();
    QFile::remove(platform::settingsFilePath());
}

void tst_MainWindow::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    const auto row = [](const char *name, const char *parent, QRect place, const QString &text) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << place << text;
    };
    row("GroupBox2", "Panel1", {3, 0, 126, 84}, QStringLiteral(" Aktualizace "));
    row("Edit1", "GroupBox2", {59, 11, 25, 21}, QStringLiteral("30"));
    row("UpDown1", "GroupBox2", {84, 11, 16, 21}, QString());
    row("Edit4", "GroupBox2", {59, 34, 25, 21}, QStringLiteral("30"));
    row("UpDown3", "GroupBox2", {84, 34, 16, 21}, QString());
    row("Edit5", "GroupBox2", {59, 58, 25, 21}, QStringLiteral("30"));
    row("UpDown4", "GroupBox2", {84, 58, 16, 21}, QString());
    row("GroupBox3", "Panel1", {130, 0, 136, 59}, QStringLiteral(" Zdrojová data "));
    row("SpeedButton1", "Panel1", {131, 59, 134, 13}, QStringLiteral("Ovzdušák2"));
    row("SpeedButton2", "Panel1", {131, 72, 134, 13}, QStringLiteral("Aktualizovat"));
    row("Panel2", "Panel1", {267, -1, 182, 84}, QString());
    row("Image", "Panel2", {0, 2, 34, 81}, QString());
    row("Pie1", "Panel2", {40, 5, 65, 68}, QString());
    row("PaintBox1", "Panel2", {0, 0, 185, 89}, QString());
    row("Pocasi", "ClientArea", {100, -100, 213, 21}, QStringLiteral("Pocasi"));
    row("Label22", "ClientArea", {175, 98, 100, 24}, QStringLiteral("Nastavení"));
    row("GroupBox5", "ClientArea", {8, 128, 177, 107}, QStringLiteral(" Obecné "));
    row("CheckBox2", "GroupBox5", {8, 16, 161, 17}, QStringLiteral("Offline režim"));
    row("CheckBox3", "GroupBox5", {8, 33, 161, 17}, QStringLiteral("Při ukončení uložit nastavení"));
    row("CheckBox4", "GroupBox5", {8, 50, 161, 17}, QStringLiteral("Po spuštění stáhnout data"));
    row("CheckBox6", "GroupBox5", {9, 67, 161, 17}, QStringLiteral("Neaktualizovat PočWebCam"));
    row("CheckBox7", "GroupBox5", {10, 84, 159, 17}, QStringLiteral("Spouštět minimalizovaně"));
    row("GroupBox4", "ClientArea", {192, 128, 249, 49}, QStringLiteral(" Získávání dat "));
    row("ZDKpath", "GroupBox4", {48, 17, 167, 21}, QString());
    row("SpeedButton3", "GroupBox4", {216, 17, 25, 23}, QString());
    row("GroupBox1", "ClientArea", {192, 179, 249, 84}, QStringLiteral(" TinyOvzdušák "));
    row("Edit2", "GroupBox1", {72, 16, 33, 21}, QStringLiteral("175"));
    row("UpDown2", "GroupBox1", {105, 16, 16, 21}, QString());
    row("CheckBox1", "GroupBox1", {8, 43, 233, 17}, QStringLiteral("Při přejezdu myši přes okno zviditelnit"));
    row("CheckBox5", "GroupBox1", {9, 61, 232, 17}, QStringLiteral("Okno vždy navrchu"));
    row("Label11", "ClientArea", {24, 272, 409, 13},
        QStringLiteral("Proxy server nakonfigurujte v souboru nastavení (ini) použitého downloaderu dat (ZDK)"));
    row("Button2", "ClientArea", {148, 300, 75, 25}, QStringLiteral("Uložit"));
    row("Button3", "ClientArea", {228, 300, 75, 25}, QStringLiteral("Zavřít"));
}

void tst_MainWindow::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    auto *control = m_created->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), place);
    QCOMPARE(textOf(control), text);
}

void tst_MainWindow::initialDisplays()
{
    const QList<std::pair<const char *, QString>> labels = {
        {"Label10", QStringLiteral("Ovzdušák")},  {"Label16", QStringLiteral("min")},
        {"Label4", QStringLiteral("Počasí")},     {"Label19", QStringLiteral("min")},
        {"Label5", QStringLiteral("WebCam")},     {"Label2", QStringLiteral("sec")},
        {"Label8", QStringLiteral("Aktuální teplota")}, {"Label9", QStringLiteral("Neznámá")},
        {"Label12", QStringLiteral("Vítr fouká v úhlu")}, {"Label13", QStringLiteral("neznámém")},
        {"Label1", QStringLiteral("Oblačnost:")}, {"Label18", QStringLiteral("Neznámá")},
        {"Label7", QStringLiteral("Aktualizováno před")}, {"Label6", QStringLiteral("0")},
        {"Label14", QStringLiteral("Spuštěno")},  {"Label20", QStringLiteral("ZDK")},
        {"Label17", QStringLiteral("Průhlednost")},
    };
    for (const auto &[name, text] : labels)
        QCOMPARE(textOf(m_created->findChild<QWidget *>(QLatin1String(name))), text);

    QVERIFY(m_created->Predpoved->text().startsWith(
        QStringLiteral("Bohužel, předpověď počasí na následující den se ze serveru ")));
    QVERIFY(m_created->Predpoved->text().endsWith(QStringLiteral(" nepodařilo získat.")));
    QCOMPARE(m_created->Predpoved->font().pixelSize(), 13);
    QVERIFY(m_created->Label9->font().bold());
    QVERIFY(m_created->SpeedButton1->font().bold());
    QCOMPARE(m_created->font().pixelSize(), 11);
    QCOMPARE(m_created->Pie1->startAngle(), 180);
    QCOMPARE(m_created->Pie1->endAngle(), 90);
    QVERIFY(m_created->Image->pixmap().isNull());
    QCOMPARE(m_created->ComboBox1->count(), 0);
    QCOMPARE(m_created->ComboBox2->count(), 0);
    for (int panel = 0; panel < 3; ++panel)
        QCOMPARE(m_created->StatusBar->panelText(panel), QString());
    QVERIFY(!m_created->Timer1->enabled());
    QCOMPARE(m_created->Timer1->interval(), 1000);
    QCOMPARE(m_created->Timer2->interval(), 1000);
    QVERIFY(!m_created->Timer2->enabled());
    QCOMPARE(m_created->TrayIcon1->toolTip(), QStringLiteral("Ovzdušák2"));
    QCOMPARE(m_created->Label15->text(), QStringLiteral("neznámo kdy"));
}

void tst_MainWindow::startUpSequence()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Ovzdušák2"));
    QCOMPARE(m_window->centralWidget()->size(), QSize(451, 416));
    // The web view fills the middle and covers the settings panel.
    QCOMPARE(m_window->CppWebBrowser1->geometry(), QRect(0, 87, 451, 416 - 87 - 31 - 19));
    QWidget *atButton = m_window->centralWidget()->childAt(m_window->Button2->geometry().center());
    QVERIFY(atButton == m_window->CppWebBrowser1 || m_window->CppWebBrowser1->isAncestorOf(atButton));
    const QString started = m_window->Label15->text();
    QVERIFY2(started >= m_startText && started <= platform::nowText(), qPrintable(started));
}

void tst_MainWindow::layoutFollowsTheWindowSize()
{
    const QSize before = m_window->size();
    m_window->resize(before + QSize(100, 60));
    QTRY_COMPARE(m_window->centralWidget()->size(), QSize(551, 476));
    QCOMPARE(m_window->Panel1->geometry(), QRect(0, 0, 551, 87));
    QCOMPARE(m_window->StatusBar->geometry(), QRect(0, 476 - 19, 551, 19));
    QCOMPARE(m_window->Predpoved->geometry(), QRect(0, 476 - 19 - 31, 551, 31));
    QCOMPARE(m_window->CppWebBrowser1->geometry(), QRect(0, 87, 551, 476 - 87 - 31 - 19));
    m_window->resize(before);
    QTRY_COMPARE(m_window->centralWidget()->size(), QSize(451, 416));
}

void tst_MainWindow::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QList<MenuItem>>("items");
    QTest::newRow("Program") << "Program1"
                             << QList<MenuItem>{{QStringLiteral("Aktualizovat ovzdušák"), Qt::Key_F5, true},
                                                {QStringLiteral("Předpověď počasí")},
                                                {QStringLiteral("Graf teplot")},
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
    QTest::newRow("tray") << "PopupMenu1"
                          << QList<MenuItem>{{QStringLiteral("Aktualizovat"), QKeySequence(Qt::CTRL | Qt::Key_A)},
                                             {QStringLiteral("Obnovit"), {}, true},
                                             {QStringLiteral("-")},
                                             {QStringLiteral("Konec"), QKeySequence(Qt::CTRL | Qt::Key_Q)}};
}

void tst_MainWindow::menus()
{
    QFETCH(QString, menu);
    QFETCH(QList<MenuItem>, items);
    const auto *found = m_window->findChild<QMenu *>(menu);
    QVERIFY(found);
    const QList<MenuItem> actual = itemsOf(found);
    QCOMPARE(actual.size(), items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        QCOMPARE(actual[i].text, items[i].text);
        QCOMPARE(actual[i].shortcut, items[i].shortcut);
        QCOMPARE(actual[i].isDefault, items[i].isDefault);
    }
}

void tst_MainWindow::trayIcon()
{
    const QList<QAction *> bar = m_window->menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar.last()->text(), QStringLiteral("Nápověda"));

    QVERIFY(m_window->TrayIcon1->isVisible());
    QCOMPARE(pixelsOf(m_window->TrayIcon1->icon()), pixelsOf(makeImageList1().icon(0)));
    QCOMPARE(m_window->TrayIcon1->contextMenu(), m_window->PopupMenu1);
    QCOMPARE(m_window->PopupMenu1->defaultAction()->text(), QStringLiteral("Obnovit"));
    QCOMPARE(pixelsOf(m_window->Nastaven1->icon()), pixelsOf(makeImageList3().icon(0)));
    QCOMPARE(pixelsOf(m_window->Konec1->icon()), pixelsOf(makeImageList3().icon(1)));
    QCOMPARE(pixelsOf(m_window->Obsah1->icon()), pixelsOf(makeImageList3().icon(2)));
    QCOMPARE(pixelsOf(m_window->Rejstrik1->icon()), pixelsOf(makeImageList3().icon(3)));
    QCOMPARE(pixelsOf(m_window->Multiportal1->icon()), pixelsOf(makeImageList3().icon(4)));
}

void tst_MainWindow::minimiseAndRestore_data()
{
    QTest::addColumn<bool>("noWebRefresh");
    QTest::addColumn<bool>("timer2AfterRestore");
    QTest::newRow("refresh on") << false << true;
    QTest::newRow("Neaktualizovat PočWebCam ticked") << true << false;
}

void tst_MainWindow::minimiseAndRestore()
{
    QFETCH(bool, noWebRefresh);
    QFETCH(bool, timer2AfterRestore);
    m_window->CheckBox6->setChecked(noWebRefresh);
    m_window->Timer1->setEnabled(true);
    m_window->Timer2->setEnabled(true);

    m_window->showMinimized();
    QTRY_VERIFY(!m_window->Timer2->enabled());
    QVERIFY(m_window->Timer1->enabled());

    emit m_window->TrayIcon1->activated(QSystemTrayIcon::DoubleClick);
    QTRY_VERIFY(!m_window->isMinimized());
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->Timer2->enabled(), timer2AfterRestore);
    m_window->CheckBox6->setChecked(false);
}

void tst_MainWindow::obnovitDoesNothing()
{
    m_window->showMinimized();
    QTRY_VERIFY(!m_window->Timer2->enabled());
    m_window->TrayObnovit1->trigger();
    QCoreApplication::processEvents();
    QVERIFY(m_window->isMinimized());
    QVERIFY(!m_window->Timer2->enabled());
    emit m_window->TrayIcon1->activated(QSystemTrayIcon::DoubleClick);
    QTRY_VERIFY(!m_window->isMinimized());
}

void tst_MainWindow::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("saveAtExit");
    QTest::newRow("Konec in the main menu, no saving") << "menu" << false;
    QTest::newRow("Konec in the tray menu, saving") << "tray" << true;
    QTest::newRow("Ctrl+Q") << "keys" << false;
    QTest::newRow("close button, saving") << "close" << true;
}

void tst_MainWindow::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, saveAtExit);
    QFile::remove(platform::settingsFilePath());
    TMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Xvfb has no window manager to hand out activation.
    QApplication::setActiveWindow(&window);
    QVERIFY(window.isActiveWindow());
    window.CheckBox3->setChecked(saveAtExit);
    window.Edit1->setText(QStringLiteral("45"));
    QSignalSpy closed(&window, &TMain::closed);

    if (how == u"menu")
        window.Konec1->trigger();
    else if (how == u"tray")
        window.TrayKonec1->trigger();
    else if (how == u"keys")
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    else
        window.close();

    QTRY_COMPARE(closed.size(), 1);
    QVERIFY(!window.isVisible());
    QCOMPARE(QFile::exists(platform::settingsFilePath()), saveAtExit);
    if (saveAtExit) {
        const platform::ProfileFile settings(platform::settingsFilePath());
        QCOMPARE(settings.readString(QStringLiteral("Main"), QStringLiteral("OvzInt"), {}), QStringLiteral("45"));
        QCOMPARE(settings.readString(QStringLiteral("ZiskDat"), QStringLiteral("ZDK"), {}),
                 QDir::currentPath() + QStringLiteral("/zdk"));
        QCOMPARE(settings.readInteger(QStringLiteral("Main"), QStringLiteral("OnLineOvz"), 0), -1);
        QCOMPARE(settings.readString(QStringLiteral("TinyOvz"), QStringLiteral("AOT"), {}), QStringLiteral("1"));
    }
}

// A settings file that cannot be written stops the close, with the error shown.
void tst_MainWindow::failedSaveKeepsTheWindowOpen()
{
    QFile::remove(platform::settingsFilePath());
    QVERIFY(QDir().mkpath(platform::settingsFilePath()));
    TMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.CheckBox3->setChecked(true);
    QSignalSpy closed(&window, &TMain::closed);
    {
        ModalAnswerer answerer;
        window.Konec1->trigger();
        QCOMPARE(answerer.boxes().size(), 1);
        QCOMPARE(answerer.boxes()[0].text, QStringLiteral("Unable to write to %1.").arg(platform::settingsFilePath()));
        QCOMPARE(answerer.boxes()[0].icon, QMessageBox::Critical);
    }
    QVERIFY(window.isVisible());
    QCOMPARE(closed.size(), 0);

    QVERIFY(QDir().rmdir(platform::settingsFilePath()));
    window.CheckBox3->setChecked(false);
    window.Konec1->trigger();
    QCOMPARE(closed.size(), 1);
}

void tst_MainWindow::minimisedAtStart()
{
    platform::ProfileFile(platform::settingsFilePath()).writeBool(QStringLiteral("Obecne"), QStringLiteral("StartMin"), true);
    TMain window;
    window.show();
    QTRY_VERIFY(window.isMinimized());
    QVERIFY(!window.Timer2->enabled());

    emit window.TrayIcon1->activated(QSystemTrayIcon::DoubleClick);
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(window.Timer2->enabled());
    // Later paints never minimise again.
    window.update();
    QTest::qWait(100);
    QVERIFY(!window.isMinimized());
    QFile::remove(platform::settingsFilePath());
}

WIDGET_TEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
