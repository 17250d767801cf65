#include "viewer/program/ApplicationSetup.h"
#include "viewer/window/MainWindow.h"
#include "viewer/window/WorkArea.h"

#include "platform/ProfileFile.h"
#include "tests/support/DesktopWithWindowManager.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTest>
#include <cstdio>

// The main window fits the screen's work area: by the rule, and as shown on a
// low screen (1280 × 900) under a real window manager (openbox) at several
// scale factors, where the window manager's frame counts too. Each scale is
// a process of its own, as Qt takes the scale only at start: this program
// runs itself.

namespace {

const char *const kChildVariable = "OVZ_WORK_AREA_CHILD";

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QRect rectFrom(const QString &text)
{
    const QStringList numbers = text.split(u' ');
    return numbers.size() == 4 ? QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt())
                               : QRect();
}

// In the child: shows the window, waits for the window manager's frame and
// for the window to come inside the work area, then reports the frame and
// the work area, one line each.
int showWindow()
{
    ProgramFolder folder;
    folder.writeSettings("[Obecne]\nStartOvz=0\nOffline=1\n");
    configureApplication();
    MainWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    const QRect workArea = window.screen()->availableGeometry();
    // The caller judges the rectangles as they are when the waits end.
    static_cast<void>(QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }, 10000));
    static_cast<void>(QTest::qWaitFor([&] { return workArea.contains(window.frameGeometry()); }, 10000));
    std::printf("%s\n%s\n", qPrintable(rectText(window.frameGeometry())), qPrintable(rectText(workArea)));
    std::fflush(stdout);
    window.close();
    QFile::remove(platform::settingsFilePath());
    return 0;
}

} // namespace

class tst_WorkArea : public QObject
{
    Q_OBJECT
private slots:
    void fittedIntoWorkArea_data();
    void fittedIntoWorkArea();

    void initTestCase();
    void windowFitsALowScreen_data();
    void windowFitsALowScreen();

private:
    DesktopWithWindowManager m_desktop;
};

void tst_WorkArea::fittedIntoWorkArea_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("expected");
    // A work area with a panel at the top.
    QTest::newRow("inside: kept") << QRect(100, 100, 459, 300) << QRect(100, 100, 459, 300);
    QTest::newRow("taller: as high as the area, at its top") << QRect(90, 0, 459, 476) << QRect(90, 24, 459, 426);
    QTest::newRow("past the bottom: moved up") << QRect(90, 200, 459, 300) << QRect(90, 150, 459, 300);
    QTest::newRow("past the right: moved left") << QRect(500, 30, 459, 300) << QRect(181, 30, 459, 300);
    QTest::newRow("left of it: moved right") << QRect(-40, 30, 459, 300) << QRect(0, 30, 459, 300);
    QTest::newRow("larger both ways: the area") << QRect(-5, -5, 900, 600) << QRect(0, 24, 640, 426);
}

void tst_WorkArea::fittedIntoWorkArea()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, expected);
    QCOMPARE(::fittedIntoWorkArea(frame, QRect(0, 24, 640, 426)), expected);
}

void tst_WorkArea::initTestCase()
{
    QVERIFY2(!m_desktop.start(QStringLiteral("1280x900x24")).isEmpty(), "Xvfb or openbox did not start");
}

void tst_WorkArea::windowFitsALowScreen_data()
{
    QTest::addColumn<QString>("scale");
    QTest::newRow("scale 1") << QStringLiteral("1");
    QTest::newRow("scale 1.5") << QStringLiteral("1.5");
    QTest::newRow("scale 2") << QStringLiteral("2");
}

void tst_WorkArea::windowFitsALowScreen()
{
    QFETCH(QString, scale);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_desktop.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    environment.insert(QLatin1String(kChildVariable), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList report = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(report.size(), 2);
    const QRect frame = rectFrom(report[0]);
    const QRect workArea = rectFrom(report[1]);
    QVERIFY2(workArea.contains(frame), qPrintable(report.join(QStringLiteral(" in "))));
}

int main(int argc, char *argv[])
{
    return testsupport::runWidgetTest(argc, argv, [&] {
        if (qEnvironmentVariableIsSet(kChildVariable))
            return showWindow();
        tst_WorkArea test;
        return QTest::qExec(&test, argc, argv);
    });
}

#include "tst_workarea.moc"
