#include "viewer/window/MainWindow.h"
#include "viewer/window/TextFit.h"
#include "viewer/display/Footer.h"

#include "core/text/TextCodec.h"

#include "platform/ProfileFile.h"
#include "platform/StatusBar.h"
#include "platform/Timer.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/UrlCatcher.h"
#include "tests/support/WidgetTestMain.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <memory>

// Records as a broken or hostile station could send them, put in as a
// delivery puts them: as the new text of the edit "Pocasi".
class tst_BadRecords : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void badRecordIsFinishedAndStaysInPlace_data();
    void badRecordIsFinishedAndStaysInPlace();
    void goodRecordAfterBadOnes();

private:
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
    QSize m_size;
};

void tst_BadRecords::initTestCase()
{
    m_folder = std::make_unique<ProgramFolder>();
    QFile settings(platform::settingsFilePath());
    QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Offline: the window never starts a download of its own here.
    settings.write("[ZiskDat]\nZDK=" + m_folder->recorderPath().toUtf8() + "\n[Obecne]\nOffline=1\n");
    settings.close();
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_size = m_window->size();
}

void tst_BadRecords::cleanupTestCase()
{
    m_window.reset();
    m_folder.reset();
    QFile::remove(platform::settingsFilePath());
}

void tst_BadRecords::badRecordIsFinishedAndStaysInPlace_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("link");

    const QString tail = QStringLiteral("||Odkaz|Věta|http://example.org/");
    const QString huge(1024 * 1024, u'x');
    // A record is taken whole: the link after a megabyte of text still arrives.
    QTest::newRow("1 MB record") << QStringLiteral("S|0|1||%1|5||%1|%1|http://example.org/").arg(huge)
                                 << QStringLiteral("S") << QStringLiteral("http://example.org/");

    QStringList fields;
    for (int n = 0; n < 100000; ++n)
        fields.append(QString::number(n));
    QTest::newRow("100,000 fields") << fields.join(u'|') << QStringLiteral("0") << QStringLiteral("9");

    const QString invalidUtf8 = QString::fromUtf8("St\xff\xfe|\xc3\x28|\xe2\x82||\xed\xa0\x80jasno|\xf0\x90\x80" + tail.toUtf8());
    QTest::newRow("invalid UTF-8") << invalidUtf8 << invalidUtf8.section(u'|', 0, 0) << QStringLiteral("http://example.org/");

    const QString undefined1250 = QString::fromStdString(core::decode("\x81\x83\x88\x90\x98|\x81|\x98||\x90|\x83", core::TextEncoding::Windows1250)) + tail;
    QTest::newRow("Windows-1250 undefined bytes") << undefined1250 << undefined1250.section(u'|', 0, 0)
                                                  << QStringLiteral("http://example.org/");

    const QString controls = QStringLiteral("S\x01\x07\x1b[31m|\r\n|\t\b||\x7f\x0c|5\x1b") + tail;
    QTest::newRow("control characters") << controls << QStringLiteral("S\x01\x07\x1b[31m") << QStringLiteral("http://example.org/");

    const QString zero = QStringLiteral("S") + QChar(0) + QStringLiteral("konec|0|1||jasno|5") + tail;
    QTest::newRow("zero character") << zero << zero.section(u'|', 0, 0) << QStringLiteral("http://example.org/");

    const QString longName(10000, u'Ž');
    QTest::newRow("10,000-character station name") << longName + QStringLiteral("|0|1||jasno|5") + tail << longName
                                                   << QStringLiteral("http://example.org/");

    for (const char *link : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm"})
        QTest::addRow("link %s", link) << QStringLiteral("S|0|1||jasno|5||Odkaz|Věta|") + QLatin1String(link)
                                       << QStringLiteral("S") << QString::fromLatin1(link);
}

void tst_BadRecords::badRecordIsFinishedAndStaysInPlace()
{
    QFETCH(QString, record);
    QFETCH(QString, station);
    QFETCH(QString, link);
    MainWindow *window = m_window.get();
    UrlCatcher browser({QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"), QStringLiteral("javascript")});

    const QRect readings = control<QFrame>(window, "readingsPanel")->geometry();
    const QRect statusBar = control<platform::StatusBar>(window, "statusBar")->geometry();
    const QRect forecast = control<QLabel>(window, "forecastLabel")->geometry();
    const QPoint temperatureAt = control<QLabel>(window, "temperatureLabel")->pos();
    const QPoint windAt = control<QLabel>(window, "windLabel")->pos();
    const QPoint skyAt = control<QLabel>(window, "cloudinessLabel")->pos();
    control<platform::Timer>(window, "updateTimer")->setEnabled(false);

    control<QLineEdit>(window, "recordEdit")->setText(record);

    QCOMPARE(control<QLineEdit>(window, "recordEdit")->text(), QStringLiteral("Pocasi"));
    QVERIFY(control<platform::Timer>(window, "updateTimer")->enabled());
    QVERIFY(control<QToolButton>(window, "updateButton")->isEnabled());
    QCOMPARE(wholeText(control<QToolButton>(window, "updateButton")), station);
    QCOMPARE(part<Footer>(window)->linkAddress(), link);

    // Painting the whole window with the new texts must not crash either.
    QVERIFY(!window->grab().isNull());
    bool answered = false;
    QTimer::singleShot(0, this, [&answered] { answered = true; });
    QTRY_VERIFY(answered);

    // The controls sit at fixed places and the window keeps its size; texts
    // too long for their place are shortened. Only the forecast takes more
    // lines, up to half the room above the status bar.
    QCOMPARE(window->size(), m_size);
    QCOMPARE(control<QFrame>(window, "readingsPanel")->geometry(), readings);
    QCOMPARE(control<platform::StatusBar>(window, "statusBar")->geometry(), statusBar);
    const QRect forecastNow = control<QLabel>(window, "forecastLabel")->geometry();
    QCOMPARE(forecastNow.bottom(), forecast.bottom());
    QVERIFY(forecastNow.height() >= 31 && forecastNow.top() >= (statusBar.top() + 87) / 2);
    QCOMPARE(control<QLabel>(window, "temperatureLabel")->pos(), temperatureAt);
    QCOMPARE(control<QLabel>(window, "windLabel")->pos(), windAt);
    QCOMPARE(control<QLabel>(window, "cloudinessLabel")->pos(), skyAt);
    for (QLabel *label : {control<QLabel>(window, "temperatureLabel"), control<QLabel>(window, "windLabel"), control<QLabel>(window, "cloudinessLabel")})
        QVERIFY(label->width() <= QWIDGETSIZE_MAX);

    // A click on the link panel hands only web addresses to the desktop.
    QTest::mouseClick(control<platform::StatusBar>(window, "statusBar"), Qt::LeftButton, {}, QPoint(300, 5));
    const bool web = link.startsWith(QStringLiteral("http://example.org/"));
    QCOMPARE(browser.opened, web ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
}

// After all of the above, an ordinary record still shows as it should.
void tst_BadRecords::goodRecordAfterBadOnes()
{
    MainWindow *window = m_window.get();
    control<QLineEdit>(window, "recordEdit")->setText(QStringLiteral("Kopec|270|3||oblačno|-3||Podrobnosti|Zítra slunečno.|http://example.org/kopec"));
    QCOMPARE(control<QToolButton>(window, "updateButton")->text(), QStringLiteral("Kopec"));
    QCOMPARE(control<QLabel>(window, "temperatureLabel")->text(), QStringLiteral("-3°C"));
    QCOMPARE(control<QLabel>(window, "windLabel")->text(), QStringLiteral("270° (3m/s)"));
    QCOMPARE(control<QLabel>(window, "cloudinessLabel")->text(), QStringLiteral("oblačno"));
    QCOMPARE(control<QLabel>(window, "forecastLabel")->text(), QStringLiteral("Zítra slunečno."));
    QCOMPARE(control<platform::StatusBar>(window, "statusBar")->panelText(2), QStringLiteral("Podrobnosti"));
    QCOMPARE(window->size(), m_size);
}

WIDGET_TEST_MAIN(tst_BadRecords)
#include "tst_badrecords.moc"
