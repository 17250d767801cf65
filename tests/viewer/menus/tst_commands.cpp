#include "viewer/about/AboutDialog.h"
#include "viewer/window/MainWindow.h"

#include "platform/ProfileFile.h"
#include "platform/web/WebBrowser.h"
#include "tests/support/Controls.h"
#include "tests/support/DialogAnswerer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/UrlCatcher.h"
#include "tests/support/WidgetTestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QFile>
#include <QPushButton>
#include <memory>

class tst_Commands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void webViewItems_data();
    void webViewItems();
    void f1ShowsTheHelp_data();
    void f1ShowsTheHelp();
    void itemsOfSitesNoServerServes_data();
    void itemsOfSitesNoServerServes();
    void aboutBoxIsShownModally_data();
    void aboutBoxIsShownModally();

private:
    QAction *item(const QString &name) const { return m_window->findChild<QAction *>(name); }

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void tst_Commands::initTestCase()
{
    QFile::remove(platform::settingsFilePath());
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeSettings("[Obecne]\nStartOvz=0\n");
    m_window = std::make_unique<MainWindow>();
    m_window->show();
}

void tst_Commands::cleanupTestCase()
{
    m_window.reset();
    m_folder.reset();
    QFile::remove(platform::settingsFilePath());
}

void tst_Commands::webViewItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("address");
    const QString help = QUrl::fromLocalFile(m_folder->path() + QStringLiteral("/Data/")).toString();
    QTest::newRow("Předpověď počasí, drawn by the program") << "forecastPageAction" << "ovzdusak2:predpoved";
    QTest::newRow("Graf teplot, drawn by the program") << "temperatureGraphAction" << "ovzdusak2:graf";
    QTest::newRow("Obsah") << "helpContentsAction" << help + "index.html";
    QTest::newRow("Rejstřík") << "helpIndexAction" << help + "rejstrik.html";
}

// Offline mode does not stop these items, and no browser is asked.
void tst_Commands::webViewItems()
{
    QFETCH(QString, item);
    QFETCH(QString, address);
    UrlCatcher browser;
    control<QCheckBox>(m_window, "offlineCheck")->setChecked(true);
    this->item(item)->trigger();
    QCOMPARE(control<platform::WebBrowser>(m_window, "webView")->currentAddress(), address);
    QCOMPARE(browser.opened, QList<QUrl>());
    control<QCheckBox>(m_window, "offlineCheck")->setChecked(false);
}

void tst_Commands::f1ShowsTheHelp_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("in an edit") << "updateIntervalEdit";
    QTest::newRow("in the station list") << "stationCombo";
}

void tst_Commands::f1ShowsTheHelp()
{
    QFETCH(QString, focus);
    auto *view = control<platform::WebBrowser>(m_window, "webView");
    view->Navigate(QStringLiteral("about:blank"));
    QApplication::setActiveWindow(m_window.get());
    auto *control = m_window->findChild<QWidget *>(focus);
    QVERIFY(control);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_F1);
    QCOMPARE(view->currentAddress(),
             QUrl::fromLocalFile(m_folder->path() + QStringLiteral("/Data/index.html")).toString());
}

void tst_Commands::itemsOfSitesNoServerServes_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("Mapa ovzdušáků") << "stationMapAction";
    QTest::newRow("Teplotní rekordy") << "temperatureRecordsAction";
    QTest::newRow("Internetový manuál") << "onlineManualAction";
    QTest::newRow("Multiportál Zumix") << "portalAction";
    QTest::newRow("Homepage Ovzdušáku") << "homepageAction";
    QTest::newRow("Poděkování") << "thanksAction";
    QTest::newRow("Online ovzdušáky") << "onlineStationsAction";
}

// Kept where users know them, but greyed: nothing answers at their addresses.
void tst_Commands::itemsOfSitesNoServerServes()
{
    QFETCH(QString, item);
    UrlCatcher browser;
    const QString before = control<platform::WebBrowser>(m_window, "webView")->currentAddress();
    QAction *action = this->item(item);
    QVERIFY(action);
    QVERIFY(!action->isEnabled());
    action->trigger();
    QCOMPARE(browser.opened, QList<QUrl>());
    QCOMPARE(control<platform::WebBrowser>(m_window, "webView")->currentAddress(), before);
}

void tst_Commands::aboutBoxIsShownModally_data()
{
    QTest::addColumn<QString>("openedBy");
    QTest::newRow("menu item") << "menu";
    QTest::newRow("Ctrl+A in an edit") << "keys in an edit";
    QTest::newRow("Ctrl+A in the list") << "keys in the list";
}

// Modal, centred on the screen, and Ctrl+A reaches it wherever the focus is.
void tst_Commands::aboutBoxIsShownModally()
{
    QFETCH(QString, openedBy);
    auto *about = control<AboutDialog>(m_window, "aboutDialog");
    QPoint centre;
    DialogAnswerer answerer(about, [&](QDialog *) {
        centre = about->frameGeometry().center();
        control<QPushButton>(about, "okButton")->click();
        return true;
    });

    QApplication::setActiveWindow(m_window.get());
    if (openedBy == u"menu") {
        control<QAction>(m_window, "aboutAction")->trigger();
    } else {
        QWidget *focus = openedBy == u"keys in an edit" ? static_cast<QWidget *>(control<QLineEdit>(m_window, "updateIntervalEdit"))
                                                        : control<QComboBox>(m_window, "stationCombo");
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    }
    QVERIFY2(answerer.answeredInTime(), qPrintable(answerer.failure()));
    QVERIFY(!about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("O programu..."));
    const QPoint screenCentre = m_window->screen()->availableGeometry().center();
    QVERIFY2((centre - screenCentre).manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
}

WIDGET_TEST_MAIN(tst_Commands)
#include "tst_commands.moc"
