#include "viewer/window/MainWindow.h"
#include "viewer/compact/CompactMode.h"

#include "platform/ProfileFile.h"
#include "tests/support/Controls.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWindow>
#include <memory>

namespace {

constexpr QRgb kBackground = qRgb(0, 255, 0);

// What the compositor shows on its screen now.
QImage compositorScreen()
{
    QTemporaryDir folder;
    QProcess shooter;
    shooter.setWorkingDirectory(folder.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
        return {};
    const QStringList shots = QDir(folder.path()).entryList({QStringLiteral("*.png")});
    return shots.isEmpty() ? QImage() : QImage(folder.filePath(shots.constFirst())).convertToFormat(QImage::Format_RGB32);
}

QRect nonBackground(const QImage &screen)
{
    QRect found;
    for (int y = 0; y < screen.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            if ((line[x] & RGB_MASK) != (kBackground & RGB_MASK))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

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
    const QRect shown = nonBackground(screen);
    if (shown.size() != window->frameGeometry().size())
        return QStringLiteral("window shown at %1x%2, frame is %3x%4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(window->frameGeometry().width())
            .arg(window->frameGeometry().height());
    const QImage painted = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint client = shown.topLeft() + QPoint(window->windowHandle()->frameMargins().left(),
                                                   window->windowHandle()->frameMargins().top());
    qsizetype alike = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x)
            alike += samePixel(painted.pixel(x, y), screen.pixel(client + QPoint(x, y)));
    }
    const qsizetype all = qsizetype(painted.width()) * painted.height();
    // The age of the reading may tick between the two pictures.
    if (alike < all * 95 / 100)
        return QStringLiteral("only %1 of %2 pixels on the screen are the window's").arg(alike).arg(all);
    return {};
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
    part<CompactMode>(&window)->toggle();
    QTRY_COMPARE_WITH_TIMEOUT(differenceOnScreen(&window), QString(), 15000);
    QCOMPARE(window.frameGeometry().size(), QSize(182, 125));
    part<CompactMode>(&window)->toggle();
    QTRY_COMPARE_WITH_TIMEOUT(differenceOnScreen(&window), QString(), 15000);
    QCOMPARE(window.frameGeometry().size(), QSize(459, 465));
    QVERIFY(answerer.boxes().isEmpty());
}

WIDGET_TEST_MAIN(tst_Wayland)
#include "tst_wayland.moc"
