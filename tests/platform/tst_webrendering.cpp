#include "platform/web/WebBrowser.h"
#include "platform/web/WebRendering.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// The child: chooses as the program does, shows a page and says what it
// chose, what programs it starts would inherit, and whether the page was drawn.
const char *const kChildVariable = "TST_WEBRENDERING_NODES";

int child(int argc, char *argv[])
{
    platform::WebRendering::choose(qEnvironmentVariable(kChildVariable));
    QApplication application(argc, argv);
    platform::WebRendering::forgetInEnvironment();
    platform::WebBrowser browser;
    QSignalSpy loaded(&browser, &platform::WebBrowser::loadFinished);
    browser.Navigate(QStringLiteral("data:text/html,<body style='background:%23c00000'></body>"));
    browser.resize(200, 150);
    browser.show();
    const bool drawn = loaded.wait(20000) && [&browser] {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            // What the screen shows: the page is drawn by the page helper.
            if (browser.screen()->grabWindow(browser.winId()).toImage().pixelColor(100, 75) == QColor(0xc0, 0, 0))
                return true;
            QTest::qWait(100);
        }
        return false;
    }();
    std::printf("software=%d inherited=%s drawn=%d\n", int(platform::WebRendering::isSoftware()),
                qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION") ? qgetenv("QT_XCB_GL_INTEGRATION").constData() : "-",
                int(drawn));
    return 0;
}

} // namespace

// Without a GPU the web view draws without OpenGL; with one, or when the user
// chose, nothing changes. Programs started from the viewer see the user's
// environment, and the page is drawn either way.
class tst_WebRendering : public QObject
{
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
};

void tst_WebRendering::choice_data()
{
    QTest::addColumn<bool>("gpu");
    QTest::addColumn<QString>("userChoice");
    QTest::addColumn<QByteArray>("report");
    QTest::newRow("no GPU") << false << QString() << QByteArray("software=1 inherited=- drawn=1");
    QTest::newRow("a GPU") << true << QString() << QByteArray("software=0 inherited=- drawn=1");
    QTest::newRow("no GPU, the user's own choice") << false << QStringLiteral("xcb_glx")
                                                   << QByteArray("software=0 inherited=xcb_glx drawn=1");
}

void tst_WebRendering::choice()
{
    QFETCH(bool, gpu);
    QFETCH(QString, userChoice);
    QFETCH(QByteArray, report);
    QTemporaryDir nodes;
    if (gpu) {
        QFile node(nodes.filePath(QStringLiteral("renderD128")));
        QVERIFY(node.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), nodes.path());
    environment.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
    if (!userChoice.isEmpty())
        environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), userChoice);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.readAllStandardOutput().trimmed(), report);
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        return child(argc, argv);
    QCoreApplication application(argc, argv);
    tst_WebRendering test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webrendering.moc"
