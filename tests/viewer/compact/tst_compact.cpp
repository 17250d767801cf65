#include "viewer/window/MainWindow.h"
#include "viewer/compact/CompactMode.h"

#include "platform/ProfileFile.h"
#include "platform/Timer.h"
#include "tests/support/Controls.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <memory>

class tst_Compact : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void entersAndLeaves_data();
    void entersAndLeaves();
    void hoverMakesOpaqueUntilTheTenthTick();
    void hoverInTheNormalLayoutChangesNothing();
    void opacityTakesTheLowestEightBits();
    void invalidOpacityShowsTheErrorAfterTheOtherSteps();

private:
    void hover();
    void ticks(int count);

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void tst_Compact::init()
{
    QFile::remove(platform::settingsFilePath());
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeSettings("[Obecne]\nStartOvz=0\n");
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_Compact::cleanup()
{
    m_window.reset();
    m_folder.reset();
    QFile::remove(platform::settingsFilePath());
}

void tst_Compact::hover()
{
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), control<QWidget>(m_window, "hoverArea")->mapToGlobal(QPointF(20, 20)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control<QWidget>(m_window, "hoverArea"), &move);
}

void tst_Compact::ticks(int count)
{
    for (int i = 0; i < count; ++i)
        m_window->onUpdateTick();
}

void tst_Compact::entersAndLeaves_data()
{
    QTest::addColumn<bool>("onTop");
    QTest::newRow("always on top") << true;
    QTest::newRow("not on top") << false;
}

void tst_Compact::entersAndLeaves()
{
    QFETCH(bool, onTop);
    MainWindow *window = m_window.get();
    control<QCheckBox>(window, "stayOnTopCheck")->setChecked(onTop);
    control<QLineEdit>(window, "opacityEdit")->setText(QStringLiteral("128"));
    const QPoint place = window->pos();

    control<QAction>(window, "compactModeAction")->trigger();
    QVERIFY(control<QAction>(window, "compactModeAction")->isChecked());
    QCOMPARE(control<QFrame>(window, "readingsPanel")->x(), 0);
    QVERIFY(control<QGroupBox>(window, "updateIntervalsGroup")->isHidden());
    QTRY_COMPARE(window->frameGeometry().size(), QSize(182, 125));
    QVERIFY(window->windowFlags().testFlag(Qt::Tool));
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(qRound(window->windowOpacity() * 255), 128);
    QVERIFY(window->isVisible());

    control<QAction>(window, "compactModeAction")->trigger();
    QVERIFY(!control<QAction>(window, "compactModeAction")->isChecked());
    QCOMPARE(control<QFrame>(window, "readingsPanel")->x(), 267);
    QVERIFY(!control<QGroupBox>(window, "updateIntervalsGroup")->isHidden());
    QTRY_COMPARE(window->frameGeometry().size(), QSize(459, 465));
    QVERIFY(!window->windowFlags().testFlag(Qt::Tool));
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(window->windowOpacity(), 1.0);
    QVERIFY(window->isVisible());
    QCOMPARE(window->pos(), place);
}

void tst_Compact::hoverMakesOpaqueUntilTheTenthTick()
{
    MainWindow *window = m_window.get();
    control<QLineEdit>(window, "opacityEdit")->setText(QStringLiteral("100"));
    part<CompactMode>(window)->toggle();
    ticks(3);
    hover();
    QCOMPARE(window->windowOpacity(), 1.0);
    ticks(9);
    QCOMPARE(window->windowOpacity(), 1.0);
    // The value as it reads at the restore.
    control<QLineEdit>(window, "opacityEdit")->setText(QStringLiteral("51"));
    ticks(1);
    QCOMPARE(qRound(window->windowOpacity() * 255), 51);

    hover();
    ticks(5);
    hover();
    ticks(9);
    QCOMPARE(window->windowOpacity(), 1.0);
    ticks(1);
    QCOMPARE(qRound(window->windowOpacity() * 255), 51);
}

void tst_Compact::hoverInTheNormalLayoutChangesNothing()
{
    MainWindow *window = m_window.get();
    control<QLineEdit>(window, "opacityEdit")->setText(QStringLiteral("100"));
    ticks(5);
    hover();
    // Without a hover the restore falls on tick 10, invisibly.
    ticks(5);
    QCOMPARE(window->windowOpacity(), 1.0);
    part<CompactMode>(window)->toggle();
    QCOMPARE(qRound(window->windowOpacity() * 255), 100);
}

void tst_Compact::opacityTakesTheLowestEightBits()
{
    control<QLineEdit>(m_window, "opacityEdit")->setText(QStringLiteral("300"));
    part<CompactMode>(m_window)->toggle();
    QCOMPARE(qRound(m_window->windowOpacity() * 255), 300 & 0xFF);
}

void tst_Compact::invalidOpacityShowsTheErrorAfterTheOtherSteps()
{
    MainWindow *window = m_window.get();
    control<QLineEdit>(window, "opacityEdit")->setText(QStringLiteral("50"));
    part<CompactMode>(window)->toggle();
    part<CompactMode>(window)->toggle();
    control<QLineEdit>(window, "opacityEdit")->setText(QStringLiteral("půl"));
    ModalAnswerer answerer;
    control<QAction>(window, "compactModeAction")->trigger();
    QCOMPARE(answerer.boxes().size(), 1);
    QCOMPARE(answerer.boxes()[0].text, QStringLiteral("'půl' is not a valid integer value."));
    QVERIFY(control<QAction>(window, "compactModeAction")->isChecked());
    QVERIFY(window->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(qRound(window->windowOpacity() * 255), 50);
}

WIDGET_TEST_MAIN(tst_Compact)
#include "tst_compact.moc"
