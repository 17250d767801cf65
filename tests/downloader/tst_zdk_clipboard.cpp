#include "core/ExitStatus.h"
#include "tests/downloader/ZdkProcess.h"
#include "tests/support/Clipboard.h"
#include "tests/support/TestHttpServer.h"

#include "core/desktop/Clipboard.h"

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
    void failedCopyLeavesTheClipboard_data();
    void failedCopyLeavesTheClipboard();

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
    core::copyToClipboard("before");

    const ZdkRun run = runZdk(m_zdk, QStringList{server.url(QStringLiteral("/zaznam"))} + rest, environmentWithDisplay());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::Done));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(pastedByAnotherProgram().value_or(QStringLiteral("<nothing>")), text);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void tst_ZdkClipboard::failedCopyLeavesTheClipboard_data()
{
    QTest::addColumn<bool>("xclipOnPath");
    QTest::addColumn<int>("bodySize");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");

    const int output = int(ExitStatus::OutputFailed);
    // Without a display every failure is printed and none waits in a box.
    QTest::newRow("no display") << true << 6 << output
                                << "Záznam nelze zkopírovat do schránky: xclip selhal. "
                                   "Zkontrolujte, zda běží grafické prostředí (proměnná DISPLAY).";
    QTest::newRow("xclip missing") << false << 6 << output
                                   << "Záznam nelze zkopírovat do schránky: chybí program xclip. "
                                      "Nainstalujte balíček xclip.";
    // A record is one line: the clipboard takes no more than a window does.
    QTest::newRow("larger than a record")
        << true << (1 << 20) + 1 << int(ExitStatus::FetchFailed)
        << "nelze převzít: odpověď je větší než 1 MiB, ale záznam je jediný řádek.";
}

void tst_ZdkClipboard::failedCopyLeavesTheClipboard()
{
    QFETCH(bool, xclipOnPath);
    QFETCH(int, bodySize);
    QFETCH(int, status);
    QFETCH(QString, says);

    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, QByteArray(bodySize, 'r'));
    core::copyToClipboard("before");
    QTemporaryDir emptyFolder;
    QVERIFY(emptyFolder.isValid());
    QProcessEnvironment environment = environmentWithoutDisplay();
    if (!xclipOnPath)
        environment.insert(QStringLiteral("PATH"), emptyFolder.path());

    const ZdkRun run = runZdk(m_zdk, {server.url(QStringLiteral("/zaznam"))}, environment);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, status);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.startsWith(QStringLiteral("ZDK: ")) && err.section(u'\n', 0, 0).contains(says), qPrintable(err));
    QCOMPARE(pastedByAnotherProgram().value_or(QStringLiteral("<nothing>")), QStringLiteral("before"));
}

QTEST_MAIN(tst_ZdkClipboard)
#include "tst_zdk_clipboard.moc"
