#include "viewer/window/MainWindow.h"
#include "viewer/compact/CompactMode.h"

#include "platform/ProfileFile.h"
#include "tests/support/CompositorScreen.h"
#include "tests/support/Controls.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QProcessEnvironment>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <memory>

namespace {

bool samePixel(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 8 && qAbs(qGreen(a) - qGreen(b)) <= 8 && qAbs(qBlue(a) - qBlue(b)) <= 8;
}

// Empty when the screen shows the window at its size, filled with what the
// window paints; otherwise what differs.
QString differenceOnScreen(QWidget *window)
{
    const QImage screen = compositorScreen();
    if (screen.isNull())
        return QStringLiteral("no screenshot");
    const QRect shown = shownOnCompositorScreen(screen);
    // The screenshot is in the screen's pixels, the window's sizes in its own;
    // the frame's margins are whole numbers of the window's pixels, rounded from
    // the screen's, so at a scale above 1 each side may be off by a pixel or two.
    const qreal scale = window->devicePixelRatioF();
    const int slack = qCeil(scale);
    const QSizeF frame = QSizeF(window->frameGeometry().size()) * scale;
    if (qAbs(shown.width() - frame.width()) > slack || qAbs(shown.height() - frame.height()) > slack)
        return QStringLiteral("window shown at %1x%2, frame is %3x%4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(frame.width())
            .arg(frame.height());
    const QImage painted = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QMargins margins = window->windowHandle()->frameMargins();
    const QPoint client = shown.topLeft() + QPointF(margins.left() * scale, margins.top() * scale).toPoint();
    const auto alikeAt = [&](QPoint origin) {
        qsizetype alike = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                const QPoint at = origin + QPoint(x, y);
                alike += screen.valid(at) && samePixel(painted.pixel(x, y), screen.pixel(at));
            }
        }
        return alike;
    };
    qsizetype alike = 0;
    for (int dy = -slack + 1; dy < slack; ++dy) {
        for (int dx = -slack + 1; dx < slack; ++dx)
            alike = std::max(alike, alikeAt(client + QPoint(dx, dy)));
    }
    const qsizetype all = qsizetype(painted.width()) * painted.height();
    // The age of the reading may tick between the two pictures.
    if (alike < all * 95 / 100)
        return QStringLiteral("only %1 of %2 pixels on the screen are the window's").arg(alike).arg(all);
    return {};
}

// Each text of the readings, and the thermometer, where the window shows it
// whole: inside the window's client area, and as wide as it needs.
QStringList readingsNotWhole(QMainWindow *window)
{
    QStringList problems;
    const QRect client = window->centralWidget()->geometry();
    for (const QLabel *label : control<QWidget>(window, "readingsPanel")->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window))
            continue;
        const QRect place(label->mapTo(window, QPoint(0, 0)), label->size());
        const int needs = label->pixmap().isNull() ? label->fontMetrics().horizontalAdvance(label->text()) : 0;
        if (!client.contains(place) || label->contentsRect().width() < needs)
            problems << QStringLiteral("%1 \"%2\" at %3,%4 %5x%6 (needs %7 wide) in %8x%9")
                            .arg(label->objectName(), label->text())
                            .arg(place.x())
                            .arg(place.y())
                            .arg(place.width())
                            .arg(place.height())
                            .arg(needs)
                            .arg(client.width())
                            .arg(client.height());
    }
    return problems;
}

} // namespace

// The window as a Wayland compositor shows it: run by run-on-weston.sh.
class tst_Wayland : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void compactModeShowsTheReadings();
    void compactModeAtOtherScales_data();
    void compactModeAtOtherScales();

private:
    std::unique_ptr<ProgramFolder> m_folder;
};

void tst_Wayland::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
}

void tst_Wayland::cleanup()
{
    m_folder.reset();
    QFile::remove(platform::settingsFilePath());
}

void tst_Wayland::compactModeShowsTheReadings()
{
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeSettings("[Obecne]\nStartOvz=0\n[TinyOvz]\nAOT=1\nAlpha=128\n");
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(differenceOnScreen(&window), QString(), 15000);

    // The compositor keeps stacking and translucency to itself: each refusal
    // is one line, never a box, and Qt's own complaint never comes.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not support setting window opacity")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("nedovoluje programům držet okno vždy navrchu$")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("nedovoluje programům průsvitná okna")));
    ModalAnswerer answerer;
    // A reading, with the thermometer's picture.
    control<QLineEdit>(&window, "recordEdit")->setText(QStringLiteral("Kopec|90|2||oblačno|5||Kopec|Zítra slunečno.|"));
    QVERIFY(!control<QLabel>(&window, "thermometerPicture")->pixmap().isNull());
    part<CompactMode>(&window)->toggle();
    QTRY_COMPARE_WITH_TIMEOUT(differenceOnScreen(&window), QString(), 15000);
    // The frame stays an ordinary one: the client area inside it gets what
    // the five lines of the readings need.
    QCOMPARE(readingsNotWhole(&window), QStringList());
    part<CompactMode>(&window)->toggle();
    QTRY_COMPARE_WITH_TIMEOUT(differenceOnScreen(&window), QString(), 15000);
    QCOMPARE(window.frameGeometry().size(), QSize(459, 465));
    QVERIFY(answerer.boxes().isEmpty());
}

void tst_Wayland::compactModeAtOtherScales_data()
{
    QTest::addColumn<QString>("scale");
    QTest::newRow("scale 1.25") << QStringLiteral("1.25");
    QTest::newRow("scale 1.5") << QStringLiteral("1.5");
    QTest::newRow("scale 2") << QStringLiteral("2");
}

// Qt takes the scale only at start: the case above runs again in a child
// with the scale, on the same compositor.
void tst_Wayland::compactModeAtOtherScales()
{
    QFETCH(QString, scale);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("compactModeShowsTheReadings")});
    // The compositor talks to this process too while the child runs: it keeps answering.
    if (!QTest::qWaitFor([&child] { return child.state() == QProcess::NotRunning; }, 120000)) {
        child.kill();
        child.waitForFinished();
        QFAIL(("the child did not end within two minutes:\n" + child.readAll()).constData());
    }
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAll().constData());
}

WIDGET_TEST_MAIN(tst_Wayland)
#include "tst_wayland.moc"
