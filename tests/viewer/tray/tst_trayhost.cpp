#include "viewer/window/MainWindow.h"

#include "platform/ProfileFile.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TrayHost.h"
#include "tests/support/WidgetTestMain.h"

#include <QFile>
#include <QSystemTrayIcon>
#include <memory>

// The program under a tray host that speaks StatusNotifierItem (runs on a
// session bus of its own, so that no other test sees the host).
class tst_TrayHost : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void clickOnTheItemRestoresTheWindow_data();
    void clickOnTheItemRestoresTheWindow();

private:
    // Up before any tray icon: Qt looks for a host when it makes the first one.
    TrayHost m_host;
};

void tst_TrayHost::initTestCase()
{
    QVERIFY(m_host.isRunning());
}

void tst_TrayHost::cleanup()
{
    QFile::remove(platform::settingsFilePath());
}

void tst_TrayHost::clickOnTheItemRestoresTheWindow_data()
{
    QTest::addColumn<bool>("minimisedAtStart");
    QTest::newRow("minimised by the user") << false;
    QTest::newRow("minimised at start") << true;
}

void tst_TrayHost::clickOnTheItemRestoresTheWindow()
{
    QFETCH(bool, minimisedAtStart);
    ProgramFolder folder;
    folder.writeSettings(minimisedAtStart ? "[Obecne]\nStartOvz=0\nStartMin=1\n" : "[Obecne]\nStartOvz=0\n");
    auto window = std::make_unique<MainWindow>();
    window->show();
    QTRY_COMPARE(m_host.items().size(), 1);
    const QString item = m_host.items().constFirst();
    QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());

    if (!minimisedAtStart)
        window->showMinimized();
    // In the tray, with no taskbar entry.
    QTRY_VERIFY(!window->isVisible());

    QVERIFY(m_host.activate(item));
    QTRY_VERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());

    window.reset();
    QTRY_VERIFY(m_host.items().isEmpty());
}

WIDGET_TEST_MAIN(tst_TrayHost)
#include "tst_trayhost.moc"
