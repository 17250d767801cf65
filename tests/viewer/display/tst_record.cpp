#include "platform/web/WebBrowser.h"
#include "viewer/program/PictureSets.h"
#include "viewer/window/TextFit.h"
#include "viewer/window/MainWindow.h"

#include "platform/Pie.h"
#include "platform/StatusBar.h"
#include "platform/Timer.h"
#include "tests/support/Controls.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/UrlCatcher.h"
#include "tests/support/WidgetTestMain.h"

#include <QAccessible>
#include <QLocale>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>
#include <limits>

// Records go in as a delivery puts them: as the new text of the edit "Pocasi".
class tst_Record : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void tenFieldRecordUpdatesEveryDisplay();
    void readingsReachScreenReaders();
    void readyTextChangesNothing();
    void lineEndEndsTheRecord_data();
    void lineEndEndsTheRecord();
    void thermometerPicture_data();
    void thermometerPicture();
    void trayPicture_data();
    void trayPicture();
    void temperatureThatIsNoNumber();
    void emptyTemperatureKeepsTheDisplays();
    void windDirection_data();
    void windDirection();
    void textWithoutSeparators();
    void identicalRecordsAreBothProcessed();
    void recordFinishesTheWaitingState();
    void statusBarLink_data();
    void statusBarLink();
    void forecastClickShowsTheForecastPage();
    void longCloudinessIsShortenedReadably_data();
    void longCloudinessIsShortenedReadably();
    void measuredRecordReadsAsPeopleReadIt();
    void readingMeasuredLongAgoIsStale_data();
    void readingMeasuredLongAgoIsStale();

private:
    void deliver(const QString &record) { control<QLineEdit>(m_window, "recordEdit")->setText(record); }
    QImage thermometer() const { return pixelsOf(control<QLabel>(m_window, "thermometerPicture")->pixmap()); }

    MainWindow *m_window = nullptr;
};

namespace {

// A METAR's record as the downloader makes it, measured so many minutes ago.
QString airportRecord(int measuredMinutesAgo)
{
    const QString measured =
        QDateTime::currentDateTimeUtc().addSecs(-60 * measuredMinutesAgo).toString(Qt::ISODate).replace(u'Z', QStringLiteral("+00:00"));
    return QStringLiteral("Letiště|200|7||zataženo|-1||Zdroj: NOAA National Weather Service||https://www.weather.gov/|")
        + measured + QStringLiteral("|14|slabé sněžení|250");
}

} // namespace

// One window for all cases, as in a long run: each case brings its own record.
void tst_Record::initTestCase()
{
    m_window = new MainWindow;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_Record::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
}

void tst_Record::tenFieldRecordUpdatesEveryDisplay()
{
    UrlCatcher browser;
    deliver(QStringLiteral("Kopec u Brna|270|3||oblačno|-3||Podrobnosti|Zítra slunečno.|http://example.org/kopec"));

    QCOMPARE(control<QToolButton>(m_window, "updateButton")->text(), QStringLiteral("Kopec u Brna"));
    QCOMPARE(control<QLabel>(m_window, "windLabel")->text(), QStringLiteral("270° (3m/s)"));
    QCOMPARE(control<QLabel>(m_window, "cloudinessLabel")->text(), QStringLiteral("oblačno"));
    QCOMPARE(control<QLabel>(m_window, "temperatureLabel")->text(), QStringLiteral("-3°C"));
    QCOMPARE(pixelsOf(control<QSystemTrayIcon>(m_window, "trayIcon")->icon()), pixelsOf(makeFrostTrayPictures().icon(3)));
    QCOMPARE(thermometer(), pixelsOf(makeThermometerPictures().pixmap(2, m_window->devicePixelRatioF())));
    QVERIFY(control<platform::Pie>(m_window, "windPie")->isVisible());
    QCOMPARE(control<platform::Pie>(m_window, "windPie")->startAngle(), 262);
    QCOMPARE(control<platform::Pie>(m_window, "windPie")->endAngle(), 278);
    QCOMPARE(control<QLabel>(m_window, "forecastLabel")->text(), QStringLiteral("Zítra slunečno."));
    QCOMPARE(control<platform::StatusBar>(m_window, "statusBar")->panelText(2), QStringLiteral("Podrobnosti"));
    QVERIFY(!control<platform::StatusBar>(m_window, "statusBar")->panelText(1).isEmpty());
    QCOMPARE(control<QLineEdit>(m_window, "recordEdit")->text(), QStringLiteral("Pocasi"));

    // The tray reads as people read the weather: the temperature first, the
    // wind from where it blows (an angle of 270 is a wind from the south).
    const QStringList hint = control<QSystemTrayIcon>(m_window, "trayIcon")->toolTip().split(u'\n');
    QCOMPARE(hint.size(), 4);
    QCOMPARE(hint[0], QStringLiteral("Ovzdušák Kopec u Brna"));
    QCOMPARE(hint[1], QStringLiteral("−3 °C, oblačno"));
    QCOMPARE(hint[2], QStringLiteral("vítr od jihu, 180°, 3 m/s"));
    QCOMPARE(hint[3], control<platform::StatusBar>(m_window, "statusBar")->panelText(1));

    QTest::mouseClick(control<platform::StatusBar>(m_window, "statusBar"), Qt::LeftButton, {}, QPoint(300, 5));
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("http://example.org/kopec"))});
}

void tst_Record::lineEndEndsTheRecord_data()
{
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<QString>("before");
    QTest::newRow("LF") << "\n" << "";
    QTest::newRow("CR LF") << "\r\n" << "";
    QTest::newRow("CR") << "\r" << "";
    QTest::newRow("blank lines before") << "\n" << "\n \r\n\t\n";
}

// Station files end their line, and scripts leave blank lines before it:
// neither is part of a field.
void tst_Record::lineEndEndsTheRecord()
{
    QFETCH(QString, lineEnd);
    QFETCH(QString, before);
    UrlCatcher browser;
    deliver(before + QStringLiteral("Kopec|90|2||jasno|4||Odkaz|Zítra jasno.|http://example.org/konec") + lineEnd);
    QCOMPARE(control<QAbstractButton>(m_window, "updateButton")->text(), QStringLiteral("Kopec"));
    QTest::mouseClick(control<platform::StatusBar>(m_window, "statusBar"), Qt::LeftButton, {}, QPoint(300, 5));
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("http://example.org/konec"))});

    deliver(QStringLiteral("Kopec|90|2||jasno|-7") + lineEnd);
    QCOMPARE(control<QLabel>(m_window, "temperatureLabel")->text(), QStringLiteral("-7°C"));
    QCOMPARE(pixelsOf(control<QSystemTrayIcon>(m_window, "trayIcon")->icon()), pixelsOf(makeFrostTrayPictures().icon(7)));
    QCOMPARE(thermometer(), pixelsOf(makeThermometerPictures().pixmap(1, m_window->devicePixelRatioF())));
}

// What a screen reader finds: the status bar's texts, and the pictures
// described by the readings they show.
// Gusts, what the sky does and when it was measured reach every display;
// the tooltips read the wind from where it blows.
void tst_Record::measuredRecordReadsAsPeopleReadIt()
{
    deliver(airportRecord(55));
    const QString measuredAt =
        QLocale().toString(QDateTime::currentDateTime().addSecs(-55 * 60).time(), QLocale::ShortFormat);
    const QStringList hint = control<QSystemTrayIcon>(m_window, "trayIcon")->toolTip().split(u'\n');
    QCOMPARE(hint, QStringList({QStringLiteral("Ovzdušák Letiště"), QStringLiteral("−1 °C, zataženo, slabé sněžení"),
                                QStringLiteral("vítr od západojihozápadu, 250°, 7 m/s, nárazy 14 m/s"),
                                QStringLiteral("Měřeno %1 (před 55 min)").arg(measuredAt)}));
    QCOMPARE(control<QWidget>(m_window, "hoverArea")->toolTip(), hint.join(u'\n'));
    // The record's angle stays the label's; the gusts join it.
    QCOMPARE(wholeText(control<QLabel>(m_window, "windLabel")), QStringLiteral("200° (7m/s, nárazy 14 m/s)"));
    // Where both do not fit, what the sky does wins the room.
    auto *sky = control<QLabel>(m_window, "cloudinessLabel");
    if (sky->text() != QStringLiteral("zataženo, slabé sněžení")) {
        QCOMPARE(sky->text(), QStringLiteral("slabé sněžení"));
        QCOMPARE(sky->toolTip(), QStringLiteral("zataženo, slabé sněžení"));
    }
    QCOMPARE(control<QLabel>(m_window, "ageLabel")->text(), QStringLiteral("0"));
}

void tst_Record::readingMeasuredLongAgoIsStale_data()
{
    QTest::addColumn<int>("measuredMinutesAgo");
    QTest::addColumn<bool>("stale");
    // A METAR comes every hour: two hours old is still its latest.
    QTest::newRow("within twice its source's interval") << 119 << false;
    QTest::newRow("longer ago") << 130 << true;
}

// A reading that has just come, from the downloader's cache or a station that
// stopped measuring, is as old as its measurement.
void tst_Record::readingMeasuredLongAgoIsStale()
{
    QFETCH(int, measuredMinutesAgo);
    QFETCH(bool, stale);
    deliver(airportRecord(measuredMinutesAgo));
    QCOMPARE(pixelsOf(control<QSystemTrayIcon>(m_window, "trayIcon")->icon()),
             pixelsOf(makeFrostTrayPictures(stale ? Freshness::Stale : Freshness::Current).icon(1)));
    QCOMPARE(control<QSystemTrayIcon>(m_window, "trayIcon")->toolTip().contains(QStringLiteral("Zastaralý údaj")), stale);
}

void tst_Record::readingsReachScreenReaders()
{
    m_window->onUpdateTick();
    QStringList found;
    const std::function<void(QAccessibleInterface *)> collect = [&](QAccessibleInterface *node) {
        if (!node || node->state().invisible)
            return;
        found.append(node->text(QAccessible::Name) + u'|' + node->text(QAccessible::Description));
        for (int i = 0; i < node->childCount(); ++i)
            collect(node->child(i));
    };
    collect(QAccessible::queryAccessibleInterface(m_window));
    auto *bar = control<platform::StatusBar>(m_window, "statusBar");
    for (int panel = 0; panel < bar->panelCount(); ++panel)
        QVERIFY2(found.contains(bar->panelText(panel) + u'|'), qPrintable(bar->panelText(panel)));
    QVERIFY(found.contains(QStringLiteral("Teploměr|-3°C")));
    QVERIFY(found.contains(QStringLiteral("Směr větru|270° (3m/s)")));
}

void tst_Record::readyTextChangesNothing()
{
    control<platform::StatusBar>(m_window, "statusBar")->setPanelText(1, QString());
    control<platform::Timer>(m_window, "updateTimer")->setEnabled(false);
    m_window->onRecordReceived();
    QCOMPARE(control<platform::StatusBar>(m_window, "statusBar")->panelText(1), QString());
    QCOMPARE(control<QToolButton>(m_window, "updateButton")->text(), QStringLiteral("Kopec u Brna"));
    QVERIFY(!control<platform::Timer>(m_window, "updateTimer")->enabled());
}

void tst_Record::thermometerPicture_data()
{
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<int>("picture");
    QTest::newRow("40") << "40" << 8;
    QTest::newRow("25") << "25" << 8;
    QTest::newRow("24") << "24" << 7;
    QTest::newRow("20") << "20" << 7;
    QTest::newRow("15") << "15" << 6;
    QTest::newRow("14") << "14" << 5;
    QTest::newRow("5") << "5" << 4;
    QTest::newRow("4") << "4" << 3;
    QTest::newRow("0") << "0" << 3;
    QTest::newRow("-1") << "-1" << 2;
    QTest::newRow("-5") << "-5" << 2;
    QTest::newRow("-6") << "-6" << 1;
    QTest::newRow("-10") << "-10" << 1;
    QTest::newRow("-11, below the table's rows") << "-11" << 0;
    QTest::newRow("-14, below the table's rows") << "-14" << 0;
    QTest::newRow("-15") << "-15" << 0;
    QTest::newRow("-40") << "-40" << 0;
    QTest::newRow("decimal 24.5 rounds up") << "24.5" << 8;
    QTest::newRow("decimal comma -0,4 rounds to 0") << "-0,4" << 3;
    QTest::newRow("-5.5 rounds away from zero") << "-5.5" << 1;
}

void tst_Record::thermometerPicture()
{
    QFETCH(QString, temperature);
    QFETCH(int, picture);
    deliver(QStringLiteral("S|0|1||jasno|%1").arg(temperature));
    QCOMPARE(thermometer(), pixelsOf(makeThermometerPictures().pixmap(picture, m_window->devicePixelRatioF())));
    QCOMPARE(wholeText(control<QLabel>(m_window, "temperatureLabel")), temperature + QStringLiteral("°C"));
}

void tst_Record::trayPicture_data()
{
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QImage>("icon");
    QTest::newRow("0") << "0" << pixelsOf(makeWarmTrayPictures().icon(0));
    QTest::newRow("+5") << "+5" << pixelsOf(makeWarmTrayPictures().icon(5));
    QTest::newRow("41") << "41" << pixelsOf(makeWarmTrayPictures().icon(41));
    QTest::newRow("-1") << "-1" << pixelsOf(makeFrostTrayPictures().icon(1));
    QTest::newRow("-31") << "-31" << pixelsOf(makeFrostTrayPictures().icon(31));
    QTest::newRow("hex $10") << "$10" << pixelsOf(makeWarmTrayPictures().icon(16));
    QTest::newRow("-3.5 rounds away from zero") << "-3.5" << pixelsOf(makeFrostTrayPictures().icon(4));
    QTest::newRow("2,5 rounds away from zero") << "2,5" << pixelsOf(makeWarmTrayPictures().icon(3));
    QTest::newRow("42 beyond the set") << "42" << pixelsOf(temperatureIcon(42));
    QTest::newRow("-32 beyond the set") << "-32" << pixelsOf(temperatureIcon(-32));
    QTest::newRow("lowest integer") << "-2147483648" << pixelsOf(temperatureIcon(std::numeric_limits<int>::min()));
}

void tst_Record::trayPicture()
{
    QFETCH(QString, temperature);
    QFETCH(QImage, icon);
    deliver(QStringLiteral("S|0|1||jasno|%1").arg(temperature));
    QCOMPARE(pixelsOf(control<QSystemTrayIcon>(m_window, "trayIcon")->icon()), icon);
    QCOMPARE(wholeText(control<QLabel>(m_window, "temperatureLabel")), temperature + QStringLiteral("°C"));
}

void tst_Record::temperatureThatIsNoNumber()
{
    deliver(QStringLiteral("S|0|1||jasno|7"));
    const QImage icon = pixelsOf(control<QSystemTrayIcon>(m_window, "trayIcon")->icon());
    const QImage picture = thermometer();

    deliver(QStringLiteral("Jiná|90|2||zataženo|N/A||x|Věta|http://example.org/"));
    QCOMPARE(control<QLabel>(m_window, "temperatureLabel")->text(), QStringLiteral("N/A"));
    QCOMPARE(pixelsOf(control<QSystemTrayIcon>(m_window, "trayIcon")->icon()), icon);
    QCOMPARE(thermometer(), picture);
    QCOMPARE(control<QToolButton>(m_window, "updateButton")->text(), QStringLiteral("Jiná"));
    QCOMPARE(control<QLineEdit>(m_window, "recordEdit")->text(), QStringLiteral("Pocasi"));
    QVERIFY(control<platform::Timer>(m_window, "updateTimer")->enabled());
}

void tst_Record::emptyTemperatureKeepsTheDisplays()
{
    deliver(QStringLiteral("S|0|1||jasno|12"));
    deliver(QStringLiteral("Krátký|45|4||mlha"));
    QCOMPARE(control<QLabel>(m_window, "temperatureLabel")->text(), QStringLiteral("12°C"));
    QCOMPARE(pixelsOf(control<QSystemTrayIcon>(m_window, "trayIcon")->icon()), pixelsOf(makeWarmTrayPictures().icon(12)));
    QCOMPARE(control<QLabel>(m_window, "cloudinessLabel")->text(), QStringLiteral("mlha"));
    QCOMPARE(control<QLabel>(m_window, "forecastLabel")->text(), QString());
}

void tst_Record::windDirection_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("label");
    QTest::newRow("number") << "90" << true << 82 << 98 << "90° (2m/s)";
    QTest::newRow("not normalised") << "355" << true << 347 << 363 << "355° (2m/s)";
    QTest::newRow("letters keep the old angles") << "SZ" << false << 172 << 188 << "SZ° (2m/s)";
    QTest::newRow("empty: a variable wind, the old angles kept") << "" << false << 172 << 188
                                                                << "proměnlivý vítr, 2 m/s";
    QTest::newRow("sector beyond the integer range") << "2147483647" << false << 172 << 188 << "2147483647° (2m/s)";
    QTest::newRow("largest drawable") << "2147483639" << true << 2147483631 << 2147483647 << "2147483639° (2m/s)";
}

void tst_Record::windDirection()
{
    QFETCH(QString, direction);
    QFETCH(bool, visible);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, label);
    deliver(QStringLiteral("S|180|1"));
    deliver(QStringLiteral("S|%1|2||jasno|5").arg(direction));
    QCOMPARE(control<platform::Pie>(m_window, "windPie")->isVisible(), visible);
    QCOMPARE(control<platform::Pie>(m_window, "windPie")->startAngle(), start);
    QCOMPARE(control<platform::Pie>(m_window, "windPie")->endAngle(), end);
    QCOMPARE(wholeText(control<QLabel>(m_window, "windLabel")), label);

    deliver(QStringLiteral("S|10|2"));
    QVERIFY(control<platform::Pie>(m_window, "windPie")->isVisible());
}

void tst_Record::textWithoutSeparators()
{
    deliver(QStringLiteral("S|0|1||jasno|-8"));
    deliver(QStringLiteral("<html>Chyba 500</html>"));
    QCOMPARE(wholeText(control<QToolButton>(m_window, "updateButton")), QStringLiteral("<html>Chyba 500</html>"));
    QVERIFY(!control<platform::Pie>(m_window, "windPie")->isVisible());
    QCOMPARE(control<QLabel>(m_window, "windLabel")->text(), QStringLiteral("–"));
    QCOMPARE(control<QLabel>(m_window, "temperatureLabel")->text(), QStringLiteral("-8°C"));
    QCOMPARE(control<QLineEdit>(m_window, "recordEdit")->text(), QStringLiteral("Pocasi"));
}

void tst_Record::identicalRecordsAreBothProcessed()
{
    QSignalSpy edits(control<QLineEdit>(m_window, "recordEdit"), &QLineEdit::textChanged);
    const QString record = QStringLiteral("S|0|1||jasno|5");
    deliver(record);
    control<QLabel>(m_window, "ageLabel")->setText(QStringLiteral("17"));
    deliver(record);
    QCOMPARE(control<QLabel>(m_window, "ageLabel")->text(), QStringLiteral("0"));
    // Each record, then the reset to the ready text.
    QCOMPARE(edits.size(), 4);
    QCOMPARE(control<QLineEdit>(m_window, "recordEdit")->text(), QStringLiteral("Pocasi"));
}

void tst_Record::recordFinishesTheWaitingState()
{
    control<QToolButton>(m_window, "updateButton")->setEnabled(false);
    control<platform::Timer>(m_window, "updateTimer")->setEnabled(false);
    control<QLabel>(m_window, "ageLabel")->setText(QStringLiteral("95"));
    control<QSystemTrayIcon>(m_window, "trayIcon")->setToolTip(QStringLiteral("Aktualizuji..."));

    deliver(QStringLiteral("Stanice s velmi dlouhým jménem, které se do starého tipu nevešlo|0|1||zataženo|1"));
    QVERIFY(control<QToolButton>(m_window, "updateButton")->isEnabled());
    QVERIFY(control<platform::Timer>(m_window, "updateTimer")->enabled());
    QCOMPARE(control<QLabel>(m_window, "ageLabel")->text(), QStringLiteral("0"));
    QVERIFY(control<QSystemTrayIcon>(m_window, "trayIcon")->toolTip().startsWith(QStringLiteral("Ovzdušák Stanice s velmi dlouhým")));
}

void tst_Record::statusBarLink_data()
{
    QTest::addColumn<QString>("address");
    // Where the mouse is, from the left edge of the link's panel.
    QTest::addColumn<int>("x");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<Qt::CursorShape>("cursor");
    const QString web = QStringLiteral("https://example.org/stanice?id=7");
    QTest::newRow("on the edge, left") << web << 0 << Qt::LeftButton << false << Qt::ArrowCursor;
    QTest::newRow("one past the edge, left") << web << 1 << Qt::LeftButton << true << Qt::PointingHandCursor;
    QTest::newRow("one past the edge, right") << web << 1 << Qt::RightButton << true << Qt::PointingHandCursor;
    QTest::newRow("one past the edge, middle") << web << 1 << Qt::MiddleButton << true << Qt::PointingHandCursor;
    QTest::newRow("first panel, right") << web << -120 << Qt::RightButton << false << Qt::ArrowCursor;
    QTest::newRow("file path is not opened") << "/etc/passwd" << 80 << Qt::LeftButton << false << Qt::PointingHandCursor;
    QTest::newRow("file address is not opened") << "file:///etc/passwd" << 80 << Qt::LeftButton << false
                                                << Qt::PointingHandCursor;
    QTest::newRow("empty link is not opened") << "" << 80 << Qt::LeftButton << false << Qt::PointingHandCursor;
}

void tst_Record::statusBarLink()
{
    QFETCH(QString, address);
    QFETCH(int, x);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, opened);
    QFETCH(Qt::CursorShape, cursor);
    UrlCatcher browser;
    deliver(QStringLiteral("S|0|1||jasno|5||Odkaz|Věta|%1").arg(address));
    // The date panels grow where the locale's date is long; the link's panel follows them.
    x += control<platform::StatusBar>(m_window, "statusBar")->lastPanelLeft();

    QMouseEvent move(QEvent::MouseMove, QPointF(x, 5), control<platform::StatusBar>(m_window, "statusBar")->mapToGlobal(QPointF(x, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control<platform::StatusBar>(m_window, "statusBar"), &move);
    QCOMPARE(control<platform::StatusBar>(m_window, "statusBar")->cursor().shape(), cursor);
    QTest::mousePress(control<platform::StatusBar>(m_window, "statusBar"), button, {}, QPoint(x, 5));
    QTest::mouseRelease(control<platform::StatusBar>(m_window, "statusBar"), button, {}, QPoint(x, 5));
    QCOMPARE(browser.opened, opened ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
}

// The days ahead are the program's own page; no browser is asked.
void tst_Record::forecastClickShowsTheForecastPage()
{
    UrlCatcher browser;
    auto *view = control<platform::WebBrowser>(m_window, "webView");
    view->Navigate(QStringLiteral("about:blank"));
    QTest::mouseClick(control<QLabel>(m_window, "forecastLabel"), Qt::LeftButton);
    QCOMPARE(view->currentAddress(), QStringLiteral("ovzdusak2:predpoved"));
    QCOMPARE(browser.opened, QList<QUrl>());
}

void tst_Record::longCloudinessIsShortenedReadably_data()
{
    QTest::addColumn<QString>("cloudiness");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("fits") << QStringLiteral("oblačno") << false;
    QTest::newRow("a little too long") << QStringLiteral("polojasno až oblačno, místy mlha") << true;
    QTest::newRow("far too long")
        << QStringLiteral("oblačno až zataženo, místy přeháňky, na horách sněhové přeháňky a bouřky") << true;
}

// A text too long for its place keeps a readable letter, ends in an ellipsis
// and shows whole in the tooltip where the mouse rests on it, although the
// panel's hover area lies over the label.
void tst_Record::longCloudinessIsShortenedReadably()
{
    QFETCH(QString, cloudiness);
    QFETCH(bool, shortened);
    deliver(QStringLiteral("Kopec|90|2||%1|5||Kopec|Zítra slunečno.|").arg(cloudiness));
    auto *label = control<QLabel>(m_window, "cloudinessLabel");
    auto *panel = control<QWidget>(m_window, "readingsPanel");
    QCOMPARE(wholeText(label), cloudiness);
    QVERIFY2(label->font().pixelSize() >= 8, qPrintable(QString::number(label->font().pixelSize())));
    QVERIFY(label->geometry().right() < panel->width());
    QCOMPARE(label->text().endsWith(QChar(0x2026)), shortened);
    QCOMPARE(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(), true);

    auto *hoverArea = control<QWidget>(m_window, "hoverArea");
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    const QPoint at = hoverArea->mapFrom(panel, label->geometry().center());
    QHelpEvent help(QEvent::ToolTip, at, hoverArea->mapToGlobal(at));
    QApplication::sendEvent(hoverArea, &help);
    if (shortened) {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), cloudiness);
    } else {
        QVERIFY(!QToolTip::isVisible() || QToolTip::text() != cloudiness);
    }
    QToolTip::hideText();
}

WIDGET_TEST_MAIN(tst_Record)
#include "tst_record.moc"
