#include "viewer/window/MainWindow.h"
#include "viewer/program/PictureSets.h"

#include "platform/ProfileFile.h"
#include "tests/support/Controls.h"
#include "tests/support/FakeClock.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <memory>

namespace {

const QColor kWarning(0xb3, 0x26, 0x1e);
// Thin strokes of a small text may not reach their full colour; black and the
// warning colour still lie far apart.
constexpr int kInkTolerance = 48;

} // namespace

// Whether the reading is current, as the tray and the readings panel show it.
// The program's clock is the test's; the window looks at it every second.
class tst_Freshness : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readingGoesStaleWithAge_data();
    void readingGoesStaleWithAge();
    void failedUpdateIsStaleAtOnce();

private:
    void start(const QByteArray &interval);
    void deliver(const QString &record) { control<QLineEdit>(m_window, "recordEdit")->setText(record); }
    QImage trayPicture() const { return pixelsOf(control<QSystemTrayIcon>(m_window, "trayIcon")->icon()); }
    QString toolTip() const { return control<QSystemTrayIcon>(m_window, "trayIcon")->toolTip(); }
    // The colour the age's text is painted in, as the user sees it.
    QColor ageColour() const
    {
        auto *age = control<QLabel>(m_window, "ageLabel");
        return inkColour(age->grab().toImage(), age->palette().color(QPalette::Base));
    }

    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void tst_Freshness::init()
{
    m_clock = std::make_unique<FakeClock>();
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeDataFile(QStringLiteral("tpl.ini"), "[Main]\n1N=Kopec\n1C=http://127.0.0.1:9/kopec\n");
}

void tst_Freshness::cleanup()
{
    m_window.reset();
    m_folder.reset();
    m_clock.reset();
    QFile::remove(platform::settingsFilePath());
}

void tst_Freshness::start(const QByteArray &interval)
{
    m_folder->writeSettings("[Obecne]\nStartOvz=0\n[Main]\nOvzInt=" + interval + "\n");
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QTRY_COMPARE(m_folder->recordedStarts().size(), 1);
}

void tst_Freshness::readingGoesStaleWithAge_data()
{
    QTest::addColumn<QByteArray>("interval");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("stale");
    QTest::addColumn<QString>("toolTipEnd");
    QTest::newRow("twice 30 minutes") << QByteArray("30") << 3600 << false << "";
    QTest::newRow("past twice 30 minutes") << QByteArray("30") << 3660 << true << "\nZastaralý údaj, před 1 h 1 min";
    QTest::newRow("updates off, an hour") << QByteArray("0") << 3600 << false << "";
    QTest::newRow("updates off, past an hour") << QByteArray("0") << 3660 << true << "\nZastaralý údaj, před 1 h 1 min";
    QTest::newRow("2 hours, past two hours") << QByteArray("120") << 3660 << false << "";
    QTest::newRow("1 minute, three minutes on") << QByteArray("1") << 180 << true << "\nZastaralý údaj, před 3 min";
}

void tst_Freshness::readingGoesStaleWithAge()
{
    QFETCH(QByteArray, interval);
    QFETCH(int, ageSeconds);
    QFETCH(bool, stale);
    QFETCH(QString, toolTipEnd);
    start(interval);
    deliver(QStringLiteral("Kopec|270|3||oblačno|5"));
    QCOMPARE(trayPicture(), pixelsOf(makeWarmTrayPictures().icon(5)));
    const QString hint = toolTip();
    QCOMPARE(hint.count(u'\n'), 3);
    const QColor normal = control<QLabel>(m_window, "ageLabel")->palette().color(QPalette::Text);
    QVERIFY2(coloursNear(ageColour(), normal, kInkTolerance), qPrintable(ageColour().name()));

    // The window looks at the clock every second, and shows the age in the
    // same look as the rest.
    m_clock->advanceSeconds(ageSeconds);
    QTRY_COMPARE(control<QLabel>(m_window, "ageLabel")->text(), QString::number(ageSeconds));
    QCOMPARE(trayPicture(), pixelsOf(makeWarmTrayPictures(stale ? Freshness::Stale : Freshness::Current).icon(5)));
    QCOMPARE(toolTip(), hint + toolTipEnd);
    QVERIFY2(coloursNear(ageColour(), stale ? kWarning : normal, kInkTolerance), qPrintable(ageColour().name()));

    // A fresh record brings all of it back.
    deliver(QStringLiteral("Kopec|270|3||oblačno|5"));
    QCOMPARE(trayPicture(), pixelsOf(makeWarmTrayPictures().icon(5)));
    QCOMPARE(toolTip().count(u'\n'), 3);
    QVERIFY2(coloursNear(ageColour(), normal, kInkTolerance), qPrintable(ageColour().name()));
}

void tst_Freshness::failedUpdateIsStaleAtOnce()
{
    start("30");
    deliver(QStringLiteral("Kopec|270|3||oblačno|-3"));
    const QString hint = toolTip();
    m_clock->advanceSeconds(12 * 60);

    control<QLineEdit>(m_window, "downloaderPathEdit")
        ->setText(m_folder->writeFailingDownloader(QStringLiteral("zdk"), "ZDK: Server neodpověděl včas.", 2));
    control<QToolButton>(m_window, "updateButton")->click();
    QCOMPARE(toolTip(), hint + QStringLiteral("\nAktualizuji…, údaj před 12 min"));
    QCOMPARE(trayPicture(), pixelsOf(makeFrostTrayPictures().icon(3)));

    QTRY_VERIFY(toolTip().startsWith(hint + QStringLiteral("\nAktualizace se nezdařila (")));
    QVERIFY(toolTip().endsWith(QStringLiteral("), údaj před 12 min\nStanice neodpovídá")));
    QCOMPARE(trayPicture(), pixelsOf(makeFrostTrayPictures(Freshness::Stale).icon(3)));
    QVERIFY2(coloursNear(ageColour(), kWarning, kInkTolerance), qPrintable(ageColour().name()));
    // The cycle goes on: the button is back, no box was shown.
    QVERIFY(control<QToolButton>(m_window, "updateButton")->isEnabled());
}

WIDGET_TEST_MAIN(tst_Freshness)
#include "tst_freshness.moc"
