#include "platform/web/WebEngineSandbox.h"

#include <QTest>

using platform::webEngineRefusal;

class tst_WebEngineSandbox : public QObject
{
    Q_OBJECT
private slots:
    void refusal_data();
    void refusal();
};

void tst_WebEngineSandbox::refusal_data()
{
    QTest::addColumn<bool>("superuser");
    QTest::addColumn<bool>("sandboxDisabled");
    QTest::addColumn<QByteArray>("chromiumFlags");
    QTest::addColumn<bool>("refused");
    QTest::newRow("an ordinary user") << false << false << QByteArray() << false;
    QTest::newRow("root") << true << false << QByteArray() << true;
    QTest::newRow("root, sandbox disabled") << true << true << QByteArray() << false;
    QTest::newRow("root, --no-sandbox among the flags")
        << true << false << QByteArray("--disable-gpu --no-sandbox") << false;
    QTest::newRow("root, other flags only") << true << false << QByteArray("--no-sandboxing --disable-gpu") << true;
}

void tst_WebEngineSandbox::refusal()
{
    QFETCH(bool, superuser);
    QFETCH(bool, sandboxDisabled);
    QFETCH(QByteArray, chromiumFlags);
    QFETCH(bool, refused);
    const auto reason = webEngineRefusal(superuser, sandboxDisabled, chromiumFlags);
    QCOMPARE(reason.has_value(), refused);
    if (reason)
        QVERIFY2(reason->startsWith(QStringLiteral("Webový pohled nelze spustit: program běží pod správcem")),
                 qPrintable(*reason));
}

QTEST_APPLESS_MAIN(tst_WebEngineSandbox)
#include "tst_webenginesandbox.moc"
