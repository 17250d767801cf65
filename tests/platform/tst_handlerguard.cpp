#include "platform/Error.h"
#include "platform/HandlerGuard.h"
#include "platform/MessageBox.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/WidgetTestMain.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

using namespace platform;

class tst_HandlerGuard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void addsFullStopWhenMissing_data();
    void addsFullStopWhenMissing();
    void failingHandlerShowsStopBoxAndSkipsTheRest();
    void standardExceptionsAreShownToo();
    void eventLoopGoesOnAfterAFailedHandler();
    void informationBoxKeepsItsIcon();
};

void tst_HandlerGuard::initTestCase()
{
    setApplicationTitle(QStringLiteral("Zkouška"));
}

void tst_HandlerGuard::addsFullStopWhenMissing_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no full stop") << "'x' is not a valid integer value" << "'x' is not a valid integer value.";
    QTest::newRow("has full stop") << "Hotovo." << "Hotovo.";
    QTest::newRow("ends with colon") << "Chyba:" << "Chyba:.";
    QTest::newRow("empty") << "" << "";
}

void tst_HandlerGuard::addsFullStopWhenMissing()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(errorBoxText(message), shown);
}

void tst_HandlerGuard::failingHandlerShowsStopBoxAndSkipsTheRest()
{
    ModalAnswerer answerer;
    bool restRan = false;
    const bool ok = runGuarded([&] {
        throw Error(QStringLiteral("'abc' is not a valid integer value"));
        restRan = true;
    });

    QVERIFY(!ok);
    QVERIFY(!restRan);
    QCOMPARE(answerer.boxes().size(), 1);
    QCOMPARE(answerer.boxes()[0].icon, QMessageBox::Critical);
    QCOMPARE(answerer.boxes()[0].title, QStringLiteral("Zkouška"));
    QCOMPARE(answerer.boxes()[0].text, QStringLiteral("'abc' is not a valid integer value."));
}

void tst_HandlerGuard::standardExceptionsAreShownToo()
{
    ModalAnswerer answerer;
    QVERIFY(!runGuarded([] { throw std::runtime_error("disk full"); }));
    QCOMPARE(answerer.boxes().size(), 1);
    QCOMPARE(answerer.boxes()[0].text, QStringLiteral("disk full."));
}

void tst_HandlerGuard::eventLoopGoesOnAfterAFailedHandler()
{
    ModalAnswerer answerer;
    QPushButton button;
    int clicks = 0;
    connect(&button, &QPushButton::clicked, &button, guarded([&] {
        ++clicks;
        throw Error(QStringLiteral("first click fails"));
    }));

    QTimer::singleShot(0, &button, &QPushButton::click);
    QTRY_COMPARE(answerer.boxes().size(), 1);
    QTimer::singleShot(0, &button, &QPushButton::click);
    QTRY_COMPARE(answerer.boxes().size(), 2);
    QCOMPARE(clicks, 2);
    QCOMPARE(answerer.boxes()[1].text, QStringLiteral("first click fails."));
}

void tst_HandlerGuard::informationBoxKeepsItsIcon()
{
    ModalAnswerer answerer;
    MessageBox::show({MessageIcon::Information, QStringLiteral("Informace o verzi"), QStringLiteral("Verze: 1.0\nBuild: 0001")});
    QCOMPARE(answerer.boxes().size(), 1);
    QCOMPARE(answerer.boxes()[0].icon, QMessageBox::Information);
    QCOMPARE(answerer.boxes()[0].title, QStringLiteral("Informace o verzi"));
    QCOMPARE(answerer.boxes()[0].text, QStringLiteral("Verze: 1.0\nBuild: 0001"));
}

WIDGET_TEST_MAIN(tst_HandlerGuard)
#include "tst_handlerguard.moc"
