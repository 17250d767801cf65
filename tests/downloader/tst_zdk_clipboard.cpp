#include "downloader/ExitStatus.h"
#include "tests/downloader/ZdkProcess.h"
#include "tests/support/Clipboard.h"
#include "tests/support/TestHttpServer.h"

#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

// With no window to take it and no "W", the body goes to the clipboard.
class tst_ZdkClipboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void bodyIsPasteableAfterTheRun_data();
    void bodyIsPasteableAfterTheRun();
    void withoutDisplayTheCopyFails();

private:
    ZdkCopy m_zdk;
};

void tst_ZdkClipboard::initTestCase()
{
    QVERIFY(m_zdk.isValid());
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "these tests need an X server");
    QVERIFY(m_zdk.writeSettings({}));
}

void tst_ZdkClipboard::cleanupTestCase()
{
    // Taking the clipboard back ends the background owner that zdk left.
    QGuiApplication::clipboard()->clear();
}

void tst_ZdkClipboard::bodyIsPasteableAfterTheRun_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QStringList>("rest");
    QTest::addColumn<QString>("text");

    const QByteArray cp1250 = "P\xf8\xed" "li\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2";
    QTest::newRow("utf-8") << QByteArray("Brno;12,5 °C;oblačno") << QByteArray("text/plain; charset=utf-8")
                           << QStringList{} << "Brno;12,5 °C;oblačno";
    QTest::newRow("cp1250 named by its charset") << cp1250 << QByteArray("text/plain; charset=cp1250")
                                                       << QStringList{} << "Příliš žluťoučký kůň";
    QTest::newRow("cp1250 without a charset") << cp1250 << QByteArray("text/plain") << QStringList{}
                                                    << "Příliš žluťoučký kůň";
    QTest::newRow("zero byte ends the text") << QByteArray("před\0po", 9) << QByteArray("text/plain") << QStringList{}
                                             << "před";
    QTest::newRow("lower-case w is not the file") << QByteArray("do schránky") << QByteArray("text/plain")
                                                  << QStringList{"w", "<dir>/soubor.txt"} << "do schránky";
}

void tst_ZdkClipboard::bodyIsPasteableAfterTheRun()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QStringList, rest);
    QFETCH(QString, text);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    rest.replaceInStrings(QStringLiteral("<dir>"), dir.path());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, body, contentType);
    // Another program owns the clipboard before; zdk must take it over.
    platform::copyToClipboard(QStringLiteral("before"));

    const ZdkRun run = runZdk(m_zdk, QStringList{server.url(QStringLiteral("/zaznam"))} + rest, environmentWithDisplay());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::Done));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(pastedByAnotherProgram().value_or(QStringLiteral("<nothing>")), text);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void tst_ZdkClipboard::withoutDisplayTheCopyFails()
{
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, "record");
    platform::copyToClipboard(QStringLiteral("before"));

    const ZdkRun run = runZdk(m_zdk, {server.url(QStringLiteral("/zaznam"))}, environmentWithoutDisplay());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::OutputFailed));
    QVERIFY2(run.err.startsWith("ZDK: Cannot copy to the clipboard"), run.err.constData());
    QCOMPARE(pastedByAnotherProgram().value_or(QStringLiteral("<nothing>")), QStringLiteral("before"));
}

QTEST_MAIN(tst_ZdkClipboard)
#include "tst_zdk_clipboard.moc"
