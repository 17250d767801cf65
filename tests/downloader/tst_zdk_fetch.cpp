#include "downloader/ExitStatus.h"
#include "downloader/Fetch.h"
#include "tests/downloader/ZdkProcess.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TinyProxy.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

namespace {

// A port that refuses connections: taken for a moment, then let go.
quint16 closedPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

const QString kDirMark = QStringLiteral("<dir>");

QStringList withFolder(const QStringList &words, const QString &folder)
{
    QStringList result;
    for (const QString &word : words)
        result.append(QString(word).replace(kDirMark, folder));
    return result;
}

} // namespace

// Fetching with the file fallback: what the file gets, which answers count,
// the proxy, time limits and failures. No window takes the body here.
class tst_ZdkFetch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void timeLimitsComeFromTheEnvironment_data();
    void timeLimitsComeFromTheEnvironment();
    void bodyIsWrittenToTheFile_data();
    void bodyIsWrittenToTheFile();
    void refusedAnswersWriteNothing_data();
    void refusedAnswersWriteNothing();
    void redirectsAreFollowed_data();
    void redirectsAreFollowed();
    void proxyFromTheSettings_data();
    void proxyFromTheSettings();
    void fetchErrorsAreReported_data();
    void fetchErrorsAreReported();
    void unwritableFileIsReported_data();
    void unwritableFileIsReported();

private:
    ZdkCopy m_zdk;
    TinyProxy m_proxy;
};

void tst_ZdkFetch::initTestCase()
{
    QVERIFY(m_zdk.isValid());
    QVERIFY2(m_proxy.start(), qPrintable(m_proxy.errorString()));
}

void tst_ZdkFetch::timeLimitsComeFromTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("connect");
    QTest::addColumn<QByteArray>("transfer");
    QTest::addColumn<int>("connectMs");
    QTest::addColumn<int>("transferMs");

    QTest::newRow("unset") << QByteArray() << QByteArray() << 15000 << 60000;
    QTest::newRow("both set") << QByteArray("250") << QByteArray("1200") << 250 << 1200;
    QTest::newRow("zero keeps the default") << QByteArray("0") << QByteArray("0") << 15000 << 60000;
    QTest::newRow("negative keeps the default") << QByteArray("-5") << QByteArray("-1") << 15000 << 60000;
    QTest::newRow("not a number keeps the default") << QByteArray("soon") << QByteArray("10s") << 15000 << 60000;
}

void tst_ZdkFetch::timeLimitsComeFromTheEnvironment()
{
    QFETCH(QByteArray, connect);
    QFETCH(QByteArray, transfer);

    const auto set = [](const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("ZDK_CONNECT_TIMEOUT_MS", connect);
    set("ZDK_TRANSFER_TIMEOUT_MS", transfer);
    ZdkSettings settings;
    settings.ip = QStringLiteral("127.0.0.1");
    settings.port = 3128;
    const platform::HttpOptions options = fetchOptions(settings);
    qunsetenv("ZDK_CONNECT_TIMEOUT_MS");
    qunsetenv("ZDK_TRANSFER_TIMEOUT_MS");

    QTEST(options.connectTimeoutMs, "connectMs");
    QTEST(options.transferTimeoutMs, "transferMs");
    QCOMPARE(options.proxy, QStringLiteral("127.0.0.1"));
    QCOMPARE(options.proxyPort, 3128);
}

void tst_ZdkFetch::bodyIsWrittenToTheFile_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray record = "Brno;12.5;SZ;3;oblačno\r\nzítra déšť";
    const QByteArray utf8 = "text/plain; charset=utf-8";
    QTest::newRow("one word") << 200 << record << utf8 << QStringList{"<dir>/zaznam.txt"} << "zaznam.txt" << record;
    QTest::newRow("folder with a blank, unquoted")
        << 200 << record << utf8 << QStringList{"<dir>/Moje", "zaznamy/posledni.txt"} << "Moje zaznamy/posledni.txt"
        << record;
    QTest::newRow("five words") << 200 << record << utf8 << QStringList{"<dir>/a", "b", "c", "d", "e.txt"}
                                << "a b c d e.txt" << record;
    QTest::newRow("more than five words keep five")
        << 200 << record << utf8 << QStringList{"<dir>/1", "2", "3", "4", "5", "6", "7"} << "1 2 3 4 5" << record;
    QTest::newRow("quoted name keeps its blanks")
        << 200 << record << utf8 << QStringList{"<dir>/x   y.txt"} << "x   y.txt" << record;
    QTest::newRow("relative name lands in the working folder")
        << 200 << record << utf8 << QStringList{"relativni.txt"} << "relativni.txt" << record;
    QTest::newRow("zero byte ends the body") << 200 << QByteArray("před\0po", 9) << utf8
                                             << QStringList{"<dir>/z.txt"} << "z.txt" << QByteArray("před");
    QTest::newRow("cp1250 bytes as they came")
        << 200 << QByteArray("Zl\x9d" "ou\x9f" "ou\xe8k\xfd k\xf9\xf2") << QByteArray("text/plain; charset=cp1250")
        << QStringList{"<dir>/cp.txt"} << "cp.txt" << QByteArray("Zl\x9d" "ou\x9f" "ou\xe8k\xfd k\xf9\xf2");
    QTest::newRow("binary body") << 200 << QByteArray("\x89PNG\r\n\x1a\n") << QByteArray("image/png")
                                 << QStringList{"<dir>/b.bin"} << "b.bin" << QByteArray("\x89PNG\r\n\x1a\n");
    QTest::newRow("no content gives an empty file") << 204 << QByteArray() << utf8 << QStringList{"<dir>/prazdny"}
                                                    << "prazdny" << QByteArray();
    QTest::newRow("status 298 still counts") << 298 << record << utf8 << QStringList{"<dir>/h.txt"} << "h.txt"
                                             << record;
}

void tst_ZdkFetch::bodyIsWrittenToTheFile()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QStringList, words);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Moje zaznamy")));
    const QString path = dir.filePath(fileName);
    // A longer file of the same name is replaced, not overwritten in part.
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }

    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), status, body, contentType);
    QVERIFY(m_zdk.writeSettings({}));

    const ZdkRun run = runZdk(m_zdk, QStringList{server.url(QStringLiteral("/zaznam")), "W"} + withFolder(words, dir.path()),
                              environmentWithoutDisplay(), dir.path());
    QVERIFY(run.finished);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.exitCode, int(ExitStatus::Done));
    QCOMPARE(fileBytes(path), expected);
    QCOMPARE(QFileInfo(path).size(), qint64(expected.size()));
    QCOMPARE(server.requestedPaths(), QStringList{"/zaznam"});
}

void tst_ZdkFetch::refusedAnswersWriteNothing_data()
{
    QTest::addColumn<int>("status");

    QTest::newRow("299") << 299;
    QTest::newRow("300 without a place to go") << 300;
    QTest::newRow("304") << 304;
    QTest::newRow("404") << 404;
    QTest::newRow("500") << 500;
    QTest::newRow("503") << 503;
}

void tst_ZdkFetch::refusedAnswersWriteNothing()
{
    QFETCH(int, status);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), status, "error page");
    QVERIFY(m_zdk.writeSettings({}));
    const QString path = dir.filePath(QStringLiteral("out.txt"));

    const ZdkRun run = runZdk(m_zdk, {server.url(QStringLiteral("/zaznam")), "W", path});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::NotDelivered));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(server.requestedPaths(), QStringList{"/zaznam"});
}

void tst_ZdkFetch::redirectsAreFollowed_data()
{
    QTest::addColumn<int>("status");

    QTest::newRow("301") << 301;
    QTest::newRow("302") << 302;
    QTest::newRow("303") << 303;
    QTest::newRow("307") << 307;
}

void tst_ZdkFetch::redirectsAreFollowed()
{
    QFETCH(int, status);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.redirect(QStringLiteral("/stary"), server.url(QStringLiteral("/mezi")), status);
    server.redirect(QStringLiteral("/mezi"), QStringLiteral("/novy?stanice=7"), status);
    server.route(QStringLiteral("/novy"), 200, "nový záznam");
    QVERIFY(m_zdk.writeSettings({}));
    const QString path = dir.filePath(QStringLiteral("out.txt"));

    const ZdkRun run = runZdk(m_zdk, {server.url(QStringLiteral("/stary")), "W", path});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::Done));
    QCOMPARE(fileBytes(path), QByteArray("nový záznam"));
    QCOMPARE(server.requestedPaths(), (QStringList{"/stary", "/mezi", "/novy?stanice=7"}));
}

void tst_ZdkFetch::proxyFromTheSettings_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("proxyInEnvironment");
    QTest::addColumn<bool>("throughProxy");

    const QString proxyPort = QString::number(m_proxy.port());
    QTest::newRow("host and Port") << "127.0.0.1" << proxyPort << false << true;
    QTest::newRow("host and hexadecimal Port") << "127.0.0.1" << QStringLiteral("0x%1").arg(m_proxy.port(), 0, 16)
                                               << false << true;
    QTest::newRow("host with its port") << QStringLiteral("127.0.0.1:%1").arg(proxyPort) << "0" << false << true;
    QTest::newRow("port in IP wins over Port") << QStringLiteral("127.0.0.1:%1").arg(proxyPort)
                                               << QString::number(closedPort()) << false << true;
    QTest::newRow("no IP: direct") << "" << proxyPort << false << false;
    QTest::newRow("no IP: direct, whatever the environment says") << "" << "0" << true << false;
}

void tst_ZdkFetch::proxyFromTheSettings()
{
    QFETCH(QString, ip);
    QFETCH(QString, port);
    QFETCH(bool, proxyInEnvironment);
    QFETCH(bool, throughProxy);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, "přes proxy");
    QVERIFY(m_zdk.writeSettings({{"IP", ip}, {"Port", port}}));
    QProcessEnvironment environment = environmentWithoutDisplay();
    if (proxyInEnvironment) {
        const QString proxy = QStringLiteral("http://127.0.0.1:%1").arg(m_proxy.port());
        environment.insert(QStringLiteral("http_proxy"), proxy);
        environment.insert(QStringLiteral("HTTP_PROXY"), proxy);
        environment.insert(QStringLiteral("all_proxy"), proxy);
    }
    const QString path = dir.filePath(QStringLiteral("out.txt"));

    const ZdkRun run = runZdk(m_zdk, {server.url(QStringLiteral("/zaznam")), "W", path}, environment);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::Done));
    QCOMPARE(fileBytes(path), QByteArray("přes proxy"));
    const QList<QByteArray> via = server.headerValues("Via");
    QCOMPARE(via.size(), 1);
    QCOMPARE(via[0].contains(m_proxy.viaName().toUtf8()), throughProxy);
}

void tst_ZdkFetch::fetchErrorsAreReported_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("reason");

    QTest::newRow("server never answers") << "<server>/ticho" << "" << "timed out";
    QTest::newRow("connection refused") << QStringLiteral("http://127.0.0.1:%1/zaznam").arg(closedPort()) << ""
                                        << "connect";
    QTest::newRow("proxy refuses") << "<server>/zaznam" << QStringLiteral("127.0.0.1:%1").arg(closedPort())
                                   << "connect";
    QTest::newRow("not http") << "ftp://127.0.0.1/zaznam" << "" << "ftp";
    // The plain server waits for a request that never comes: the handshake runs out of time.
    QTest::newRow("https to a plain server") << "<secure>/zaznam" << "" << "timed out";
}

void tst_ZdkFetch::fetchErrorsAreReported()
{
    QFETCH(QString, address);
    QFETCH(QString, ip);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, "record");
    server.silence(QStringLiteral("/ticho"));
    address.replace(QStringLiteral("<server>"), server.url(QString()));
    address.replace(QStringLiteral("<secure>"), QStringLiteral("https://127.0.0.1:%1").arg(server.port()));
    QVERIFY(m_zdk.writeSettings({{"IP", ip}}));
    // Without these limits the silent rows would wait 15 and 60 seconds.
    QProcessEnvironment environment = environmentWithoutDisplay();
    environment.insert(QStringLiteral("ZDK_CONNECT_TIMEOUT_MS"), QStringLiteral("400"));
    environment.insert(QStringLiteral("ZDK_TRANSFER_TIMEOUT_MS"), QStringLiteral("400"));
    const QString path = dir.filePath(QStringLiteral("out.txt"));

    const ZdkRun run = runZdk(m_zdk, {address, "W", path}, environment);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::FetchFailed));
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.startsWith(QStringLiteral("ZDK: ")), qPrintable(err));
    QVERIFY2(err.contains(address), qPrintable(err));
    QVERIFY2(err.endsWith(QStringLiteral(".\n")), qPrintable(err));
    QVERIFY2(err.contains(reason, Qt::CaseInsensitive), qPrintable(err));
    QCOMPARE(run.out, QByteArray());
    QVERIFY(!QFile::exists(path));
}

void tst_ZdkFetch::unwritableFileIsReported_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("named");

    QTest::newRow("folder missing") << QStringList{"<dir>/chybi/out.txt"} << "<dir>/chybi/out.txt";
    QTest::newRow("a folder of that name") << QStringList{"<dir>"} << "<dir>";
    QTest::newRow("no name") << QStringList{} << "";
}

void tst_ZdkFetch::unwritableFileIsReported()
{
    QFETCH(QStringList, words);
    QFETCH(QString, named);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, "record");
    QVERIFY(m_zdk.writeSettings({}));
    named.replace(kDirMark, dir.path());

    const ZdkRun run = runZdk(m_zdk, QStringList{server.url(QStringLiteral("/zaznam")), "W"} + withFolder(words, dir.path()),
                              environmentWithoutDisplay(), dir.path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::OutputFailed));
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.startsWith(QStringLiteral("ZDK: Cannot write the file \"%1\"").arg(named)), qPrintable(err));
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(server.requestedPaths(), QStringList{"/zaznam"});
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(tst_ZdkFetch)
#include "tst_zdk_fetch.moc"
