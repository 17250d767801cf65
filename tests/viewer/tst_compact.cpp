#include "viewer/TMain.h"

#include "platform/ProfileFile.h"
#include "platform/Timer.h"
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
    std::unique_ptr<TMain> m_window;
};

void tst_Compact::init()
{
    QFile::remove(platform::settingsFilePath());
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeSettings("[Obecne]\nStartOvz=0\n");
    m_window = std::make_unique<TMain>();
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
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), m_window->PaintBox1->mapToGlobal(QPointF(20, 20)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_window->PaintBox1, &move);
}

void tst_Compact::ticks(int count)
{
    for (int i = 0; i < count; ++i)
        m_window->Timer1Timer();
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
    TMain *window = m_window.get();
    window->CheckBox5->setChecked(onTop);
    window->Edit2->setText(QStringLiteral("128"));
    const QPoint place = window->pos();

    window->TinyOvzdusak1->trigger();
    QVERIFY(window->TinyOvzdusak1->isChecked());
    QCOMPARE(window->Panel2->x(), 0);
    QVERIFY(window->GroupBox2->isHidden());
    QTRY_COMPARE(window->frameGeometry().size(), QSize(182, 125));
    QVERIFY(window->windowFlags().testFlag(Qt::Tool));
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(qRound(window->windowOpacity() * 255), 128);
    QVERIFY(window->isVisible());

    window->TinyOvzdusak1->trigger();
    QVERIFY(!window->TinyOvzdusak1->isChecked());
    QCOMPARE(window->Panel2->x(), 267);
    QVERIFY(!window->GroupBox2->isHidden());
    QTRY_COMPARE(window->frameGeometry().size(), QSize(459, 465));
    QVERIFY(!window->windowFlags().testFlag(Qt::Tool));
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(window->windowOpacity(), 1.0);
    QVERIFY(window->isVisible());
    QCOMPARE(window->pos(), place);
}

void tst_Compact::hoverMakesOpaqueUntilTheTenthTick()
{
    TMain *window = m_window.get();
    window->Edit2->setText(QStringLiteral("100"));
    window->TinyOvzdusak1Click();
    ticks(3);
    hover();
    QCOMPARE(window->windowOpacity(), 1.0);
    ticks(9);
    QCOMPARE(window->windowOpacity(), 1.0);
    // The value as it reads at the restore.
    window->Edit2->setText(QStringLiteral("51"));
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
    TMain *window = m_window.get();
    window->Edit2->setText(QStringLiteral("100"));
    ticks(5);
    hover();
    // Without a hover the restore falls on tick 10, invisibly.
    ticks(5);
    QCOMPARE(window->windowOpacity(), 1.0);
    window->TinyOvzdusak1Click();
    QCOMPARE(qRound(window->windowOpacity() * 255), 100);
}

void tst_Compact::opacityTakesTheLowestEightBits()
{
    m_window->Edit2->setText(QStringLiteral("300"));
    m_window->TinyOvzdusak1Click();
    QCOMPARE(qRound(m_window->windowOpacity() * 255), 300 & 0xFF);
}

void tst_Compact::invalidOpacityShowsTheErrorAfterTheOtherSteps()
{
    TMain *window = m_window.get();
    window->Edit2->setText(QStringLiteral("50"));
    window->TinyOvzdusak1Click();
    window->TinyOvzdusak1Click();
    window->Edit2->setText(QStringLiteral("půl"));
    ModalAnswerer answerer;
    window->TinyOvzdusak1->trigger();
    QCOMPARE(answerer.boxes().size(), 1);
    QCOMPARE(answerer.boxes()[0].text, QStringLiteral("'půl' is not a valid integer value."));
    QVERIFY(window->TinyOvzdusak1->isChecked());
    QVERIFY(window->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(qRound(window->windowOpacity() * 255), 50);
}

WIDGET_TEST_MAIN(tst_Compact)
#include "tst_compact.moc"
