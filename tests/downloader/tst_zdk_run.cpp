#include "core/ExitStatus.h"
#include "tests/downloader/ZdkProcess.h"
#include "tests/support/TestHttpServer.h"

#include <QTest>

// What a run without a graphical session prints and returns before any
// delivery: the version, the help, the warning and the empty address.
class tst_ZdkRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void exitCodesKeepTheirNumbers();
    void boxTextsArePrinted_data();
    void boxTextsArePrinted();
    void capitalisedWordsAreFetched_data();
    void capitalisedWordsAreFetched();

private:
    ZdkCopy m_zdk;
};

void tst_ZdkRun::initTestCase()
{
    QVERIFY(m_zdk.isValid());
}

void tst_ZdkRun::exitCodesKeepTheirNumbers()
{
    // Callers and scripts test these numbers.
    QCOMPARE(int(ExitStatus::Done), 0);
    QCOMPARE(int(ExitStatus::Warning), 1);
    QCOMPARE(int(ExitStatus::FetchFailed), 2);
    QCOMPARE(int(ExitStatus::NotDelivered), 3);
    QCOMPARE(int(ExitStatus::DeliveryFailed), 4);
    QCOMPARE(int(ExitStatus::OutputFailed), 5);
    QCOMPARE(int(ExitStatus::SettingsUnreadable), 6);
}

void tst_ZdkRun::boxTextsArePrinted_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("urlSetting");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<int>("status");

    const QByteArray version = "Verze: 1.0\nBuild: 0001\n";
    const QByteArray help = "Seznam parametrů:\nver       Zobrazí informaci o verzi\nhelp     Zobrazí toto okno\n";
    const QByteArray warning = "Upozornění: ZDK nelze spustit bez parametrů. Jejich seznam zobrazíte napsáním zdk help\n";

    QTest::newRow("ver") << QStringList{"ver"} << false << version << QByteArray() << int(ExitStatus::Done);
    QTest::newRow("ver with more words") << QStringList{"ver", "W", "soubor.txt"} << true << version << QByteArray()
                                         << int(ExitStatus::Done);
    QTest::newRow("help") << QStringList{"help"} << false << help << QByteArray() << int(ExitStatus::Done);
    QTest::newRow("empty quotes before help") << QStringList{"", "help"} << false << help << QByteArray()
                                              << int(ExitStatus::Done);
    QTest::newRow("nothing and no URL setting") << QStringList{} << false << QByteArray() << warning
                                                << int(ExitStatus::Warning);
    QTest::newRow("only empty quotes and no URL setting") << QStringList{""} << false << QByteArray() << warning
                                                          << int(ExitStatus::Warning);
    QTest::newRow("nothing but a URL setting fetches the empty address")
        << QStringList{} << true << QByteArray()
        << QByteArray("ZDK: Chybí adresa, kterou má ZDK stáhnout. Zadejte ji jako první parametr "
                      "(parametry vypíše zdk help).\nZDK: podrobnosti: No address to fetch\n")
        << int(ExitStatus::FetchFailed);
}

void tst_ZdkRun::boxTextsArePrinted()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, urlSetting);

    // The server is also the proxy: any fetch at all would show in its log.
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/"), 200, "record");
    QVERIFY(m_zdk.writeSettings({{"IP", QStringLiteral("127.0.0.1:%1").arg(server.port())},
                                 {"URL", urlSetting ? server.url(QStringLiteral("/")) : QString()}}));

    const ZdkRun run = runZdk(m_zdk, arguments);
    QVERIFY(run.finished);
    QTEST(run.out, "out");
    QTEST(run.err, "err");
    QTEST(run.exitCode, "status");
    QCOMPARE(server.requestLines(), QList<QByteArray>());
}

void tst_ZdkRun::capitalisedWordsAreFetched_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QByteArray>("requestLine");

    QTest::newRow("VER") << "VER" << QByteArray("GET http://VER/ HTTP/1.1");
    QTest::newRow("Ver") << "Ver" << QByteArray("GET http://Ver/ HTTP/1.1");
    QTest::newRow("Help") << "Help" << QByteArray("GET http://Help/ HTTP/1.1");
    QTest::newRow("HELP") << "HELP" << QByteArray("GET http://HELP/ HTTP/1.1");
}

void tst_ZdkRun::capitalisedWordsAreFetched()
{
    QFETCH(QString, word);
    QFETCH(QByteArray, requestLine);

    // The server stands in for a proxy, so the word never needs a name lookup.
    TestHttpServer server;
    QVERIFY(server.port());
    QVERIFY(m_zdk.writeSettings({{"IP", QStringLiteral("127.0.0.1:%1").arg(server.port())}}));

    const ZdkRun run = runZdk(m_zdk, {word});
    QVERIFY(run.finished);
    QCOMPARE(server.requestLines(), QList<QByteArray>{requestLine});
    // Nothing there: the server's 404 delivers nothing and shows nothing.
    QCOMPARE(run.exitCode, int(ExitStatus::NotDelivered));
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray());
}

QTEST_GUILESS_MAIN(tst_ZdkRun)
#include "tst_zdk_run.moc"
