#include "viewer/window/MainWindow.h"

#include "platform/ProfileFile.h"
#include "tests/support/Controls.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <unistd.h>

// Started by the superuser without the web engine's sandbox switched off,
// the engine would end the whole program: the window says why there is no
// page and goes on without one.
class tst_WebViewAsRoot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void saysWhyAndGoesOn();
};

void tst_WebViewAsRoot::initTestCase()
{
    if (geteuid() != 0)
        QSKIP("Only the superuser meets the engine's refusal");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
}

void tst_WebViewAsRoot::cleanup()
{
    QFile::remove(platform::settingsFilePath());
}

void tst_WebViewAsRoot::saysWhyAndGoesOn()
{
    ProgramFolder folder;
    folder.writeDataFile(QStringLiteral("pwc.ini"), "[Main]\n1N=Prázdná\n1C=about:blank\n");
    folder.writeSettings("[Obecne]\nStartOvz=0\n");
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Ovzdušák2: Webový pohled nelze spustit: .*root")));
    ModalAnswerer answerer;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QLabel *why = nullptr;
    QTRY_VERIFY((why = window.findChild<QLabel *>(QStringLiteral("webViewUnavailable"))) && why->isVisible());
    QVERIFY2(why->text().contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")), qPrintable(why->text()));
    QVERIFY(why->height() >= why->heightForWidth(why->width()));

    control<QLineEdit>(&window, "recordEdit")->setText(QStringLiteral("Kopec|270|3||jasno|5"));
    QCOMPARE(control<QLabel>(&window, "temperatureLabel")->text(), QStringLiteral("5°C"));
    QVERIFY(answerer.boxes().isEmpty());
}

WIDGET_TEST_MAIN(tst_WebViewAsRoot)
#include "tst_webviewasroot.moc"
