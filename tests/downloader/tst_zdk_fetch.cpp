#include "core/ExitStatus.h"
#include "downloader/Fetch.h"
#include "tests/downloader/ZdkProcess.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TinyProxy.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

    void limitsComeFromTheEnvironment_data();
    void limitsComeFromTheEnvironment();
    void bodyIsWrittenToTheFile_data();
    void bodyIsWrittenToTheFile();
    void refusedAnswersWriteNothing_data();
    void refusedAnswersWriteNothing();
    void redirectsAreFollowed_data();
    void redirectsAreFollowed();
    void proxyFromTheSettings_data();
    void proxyFromTheSettings();
    void proxyPortRules_data();
    void proxyPortRules();
    void fetchErrorsAreReported_data();
    void fetchErrorsAreReported();
    void noConnectionIsToldApart_data();
    void noConnectionIsToldApart();
    void unwritableFileIsReported_data();
    void unwritableFileIsReported();
    void fileIsReplacedWhole_data();
    void fileIsReplacedWhole();
    void fullDiskLeavesTheOldFileWhole();
    void pipeTakesTheBodyAsItComes();
    void fileNameBytesAreKept();

private:
    ZdkCopy m_zdk;
    TinyProxy m_proxy;
};

void tst_ZdkFetch::initTestCase()
{
    QVERIFY(m_zdk.isValid());
    QVERIFY2(m_proxy.start(), qPrintable(m_proxy.errorString()));
}

void tst_ZdkFetch::limitsComeFromTheEnvironment_data()
{
    // The same value for every variable.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("timeMs");
    QTest::addColumn<qint64>("sizeBytes");

    const auto defaults = [](const char *name, const QByteArray &value) {
        QTest::newRow(name) << value << -1 << qint64(-1);
    };
    defaults("unset", QByteArray());
    QTest::newRow("set") << QByteArray("1200") << 1200 << qint64(1200);
    defaults("zero keeps the defaults", "0");
    defaults("negative keeps the defaults", "-5");
    defaults("not a number keeps the defaults", "10s");
    // Sizes are only ever lowered: the bus and the receivers take no more.
    QTest::newRow("sizes are never raised") << QByteArray("999999999") << 999999999 << qint64(-1);
}

void tst_ZdkFetch::limitsComeFromTheEnvironment()
{
    QFETCH(QByteArray, value);
    QFETCH(int, timeMs);
    QFETCH(qint64, sizeBytes);

    const char *names[] = {"ZDK_CONNECT_TIMEOUT_MS", "ZDK_TRANSFER_TIMEOUT_MS", "ZDK_SEARCH_TIMEOUT_MS",
                           "ZDK_DELIVERY_TIMEOUT_MS", "ZDK_RECORD_LIMIT_BYTES", "ZDK_FILE_LIMIT_BYTES"};
    for (const char *name : names) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    const ZdkLimits limits = zdkLimits();
    ZdkSettings settings;
    settings.ip = "127.0.0.1";
    settings.port = 3128;
    const core::HttpOptions options = fetchOptions(settings, limits, limits.fileBytes);
    for (const char *name : names)
        qunsetenv(name);

    const ZdkLimits defaults;
    const auto time = [&](int fallback) { return timeMs < 0 ? fallback : timeMs; };
    const auto size = [&](qint64 fallback) { return sizeBytes < 0 ? fallback : sizeBytes; };
    QCOMPARE(limits.connectMs, time(15000));
    QCOMPARE(limits.transferMs, time(60000));
    QCOMPARE(limits.searchMs, time(5000));
    QCOMPARE(limits.deliveryMs, time(30000));
    QCOMPARE(limits.recordBytes, size(qint64(1) << 20));
    QCOMPARE(limits.fileBytes, size(qint64(64) << 20));
    QCOMPARE(options.connectTimeoutMs, limits.connectMs);
    QCOMPARE(options.transferTimeoutMs, limits.transferMs);
    QCOMPARE(options.maxBodyBytes, limits.fileBytes);
    QCOMPARE(QString::fromStdString(options.proxy), QStringLiteral("127.0.0.1"));
    QCOMPARE(options.proxyPort, 3128);
    QCOMPARE(defaults.recordBytes, core::limits::kRecordBytes);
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
    // More than a window or the clipboard takes; a file takes up to 64 MiB.
    const QByteArray large(2 * 1024 * 1024 + 1, 'z');
    QTest::newRow("larger than a record") << 200 << large << utf8 << QStringList{"<dir>/velky.txt"} << "velky.txt"
                                          << large;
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

void tst_ZdkFetch::proxyPortRules_data()
{
    // The server plays the proxy at <port>. (Where no port is named at all,
    // port 1080 is asked: tst_httpclient checks that rule, so that no test
    // here depends on a fixed port being free.)
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("port");

    QTest::newRow("host and Port") << "127.0.0.1" << "<port>";
    QTest::newRow("scheme, host and Port") << "http://127.0.0.1" << "<port>";
    QTest::newRow("scheme, host and its port") << "http://127.0.0.1:<port>" << "1";
    QTest::newRow("user, host and Port") << "jan:heslo@127.0.0.1" << "<port>";
    QTest::newRow("user, host and its port") << "jan:heslo@127.0.0.1:<port>" << "1";
}

void tst_ZdkFetch::proxyPortRules()
{
    QFETCH(QString, ip);
    QFETCH(QString, port);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer proxy;
    QVERIFY(proxy.port());
    proxy.route(QStringLiteral("/zaznam"), 200, "přes proxy");
    const QString proxyPort = QString::number(proxy.port());
    QVERIFY(m_zdk.writeSettings({{"IP", ip.replace(QStringLiteral("<port>"), proxyPort)},
                                 {"Port", port.replace(QStringLiteral("<port>"), proxyPort)}}));
    const QString path = dir.filePath(QStringLiteral("out.txt"));

    // A host nobody looks up: only a proxy can answer for it.
    const ZdkRun run = runZdk(m_zdk, {QStringLiteral("http://stanice.example.org/zaznam"), "W", path});
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == int(ExitStatus::Done), run.err.constData());
    QCOMPARE(fileBytes(path), QByteArray("přes proxy"));
    QCOMPARE(proxy.requestLines(), QList<QByteArray>{"GET http://stanice.example.org/zaznam HTTP/1.1"});
}

void tst_ZdkFetch::fetchErrorsAreReported_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("ip");
    // How the address and the proxy appear in the message.
    QTest::addColumn<QString>("shown");
    // What the message says went wrong.
    QTest::addColumn<QString>("says");
    QTest::addColumn<int>("fileLimit");

    const QString closed = QString::number(closedPort());
    QTest::newRow("server never answers") << "<server>/ticho" << "" << "<server>/ticho"
                                          << "nelze stáhnout: server neodpověděl včas." << 0;
    QTest::newRow("connection refused") << "http://127.0.0.1:" + closed + "/zaznam" << ""
                                        << "http://127.0.0.1:" + closed + "/zaznam"
                                        << "nelze stáhnout: server nepřijímá spojení." << 0;
    QTest::newRow("proxy refuses") << "<server>/zaznam" << "127.0.0.1:" + closed << "127.0.0.1:" + closed
                                   << "nelze stáhnout: proxy server 127.0.0.1:" + closed + " nepřijímá spojení."
                                   << 0;
    QTest::newRow("not http") << "ftp://127.0.0.1/zaznam" << "" << "ftp://127.0.0.1/zaznam"
                              << "stahuje jen adresy http:// a https://." << 0;
    // The plain server waits for a request that never comes: the handshake runs out of time.
    QTest::newRow("https to a plain server") << "<secure>/zaznam" << "" << "<secure>/zaznam"
                                             << "nelze stáhnout: server neodpověděl včas." << 0;
    QTest::newRow("endless redirects") << "<server>/kruh" << "" << "<server>/kruh"
                                       << "nelze stáhnout: server přesměrovává stále dál." << 0;
    QTest::newRow("header of 200 KB") << "<server>/hlavicka" << "" << "<server>/hlavicka"
                                      << "nelze stáhnout: server poslal neúplnou nebo neplatnou odpověď." << 0;
    QTest::newRow("password in the address is not shown")
        << "http://jan:tajne123@127.0.0.1:" + closed + "/zaznam" << ""
        << "http://jan@127.0.0.1:" + closed + "/zaznam" << "nelze stáhnout: server nepřijímá spojení." << 0;
    QTest::newRow("password of the proxy is not shown")
        << "<server>/zaznam" << "jan:tajne123@127.0.0.1:" + closed << "jan@127.0.0.1:" + closed
        << "nepřijímá spojení." << 0;
    QTest::newRow("body larger than a file takes") << "<server>/dlouhy" << "" << "<server>/dlouhy"
                                                   << "nelze zapsat do souboru: je větší než 64 KiB." << 64 * 1024;
}

void tst_ZdkFetch::fetchErrorsAreReported()
{
    QFETCH(QString, address);
    QFETCH(QString, ip);
    QFETCH(QString, shown);
    QFETCH(QString, says);
    QFETCH(int, fileLimit);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, "record");
    server.silence(QStringLiteral("/ticho"));
    server.redirect(QStringLiteral("/kruh"), QStringLiteral("/kruh"));
    server.answerRaw(QStringLiteral("/hlavicka"),
                     "HTTP/1.1 200 OK\r\nX-Velka: " + QByteArray(200 * 1024, 'a') + "\r\n\r\nrecord");
    server.stream(QStringLiteral("/dlouhy"), -1);
    for (QString *text : {&address, &shown}) {
        text->replace(QStringLiteral("<server>"), server.url(QString()));
        text->replace(QStringLiteral("<secure>"), QStringLiteral("https://127.0.0.1:%1").arg(server.port()));
    }
    QVERIFY(m_zdk.writeSettings({{"IP", ip}}));
    // Without these limits the silent rows would wait 15 and 60 seconds.
    QProcessEnvironment environment = environmentWithoutDisplay();
    environment.insert(QStringLiteral("ZDK_CONNECT_TIMEOUT_MS"), QStringLiteral("400"));
    environment.insert(QStringLiteral("ZDK_TRANSFER_TIMEOUT_MS"), QStringLiteral("400"));
    if (fileLimit)
        environment.insert(QStringLiteral("ZDK_FILE_LIMIT_BYTES"), QString::number(fileLimit));
    const QString path = dir.filePath(QStringLiteral("out.txt"));

    const ZdkRun run = runZdk(m_zdk, {address, "W", path}, environment);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::FetchFailed));
    const QStringList lines = QString::fromUtf8(run.err).split(u'\n');
    // The message, then its cause; the message names what failed and what to check.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].startsWith(QStringLiteral("ZDK: ")), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains(shown), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains(says), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains(QStringLiteral("Zkontrolujte")), qPrintable(lines[0]));
    QVERIFY2(lines[0].endsWith(u'.'), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(QStringLiteral("ZDK: podrobnosti: ")), qPrintable(lines[1]));
    QVERIFY2(!run.err.contains("tajne123"), run.err.constData());
    QCOMPARE(run.out, QByteArray());
    QVERIFY(!QFile::exists(path));
}

void tst_ZdkFetch::noConnectionIsToldApart_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("ip");
    // Run in a network namespace of its own, which has no network at all.
    QTest::addColumn<bool>("withoutNetwork");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");

    const int noConnection = int(ExitStatus::NoConnection);
    QTest::newRow("the server's name not found")
        << "http://neexistuje.invalid/zaznam" << "" << false << noConnection
        << "Bez připojení k internetu: server neexistuje.invalid nebyl nalezen (jeho jméno nelze přeložit na adresu), "
           "záznam z http://neexistuje.invalid/zaznam nelze stáhnout. Zkontrolujte připojení k síti a adresu.";
    QTest::newRow("the proxy's name not found")
        << "http://stanice.example.org/zaznam" << "proxy.invalid" << false << noConnection
        << "Bez připojení k internetu: proxy server proxy.invalid nebyl nalezen (jeho jméno nelze přeložit na "
           "adresu), záznam z http://stanice.example.org/zaznam nelze stáhnout. Zkontrolujte připojení k síti a IP "
           "v zdk.ini.";
    QTest::newRow("the network unreachable (as root)")
        << "http://192.0.2.1/zaznam" << "" << true << noConnection
        << "Bez připojení k internetu: síť serveru 192.0.2.1 je nedosažitelná, záznam z http://192.0.2.1/zaznam "
           "nelze stáhnout. Zkontrolujte připojení k síti.";
    // The station is down, not the user's network.
    QTest::newRow("a refused connection stays a failed fetch")
        << "http://127.0.0.1:" + QString::number(closedPort()) + "/zaznam" << "" << false
        << int(ExitStatus::FetchFailed) << "nelze stáhnout: server nepřijímá spojení.";
}

// A viewer tells "Bez připojení k internetu" from a station that does not
// answer by the exit status: 9 when the name cannot be resolved or the
// network cannot be reached, 2 for every other failed fetch.
void tst_ZdkFetch::noConnectionIsToldApart()
{
    QFETCH(QString, address);
    QFETCH(QString, ip);
    QFETCH(bool, withoutNetwork);
    QFETCH(int, status);
    QFETCH(QString, says);

    QStringList arguments{address, "W", QStringLiteral("/nikam/out.txt")};
    if (withoutNetwork) {
        if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("true")}) != 0)
            QSKIP("a network namespace of its own needs root (unshare -n)");
        arguments.prepend(m_zdk.program());
    }
    QVERIFY(m_zdk.writeSettings({{"IP", ip}}));
    QProcess process;
    process.setProcessEnvironment(environmentWithoutDisplay());
    process.start(withoutNetwork ? QStringLiteral("unshare") : m_zdk.program(),
                  withoutNetwork ? QStringList{QStringLiteral("-n")} + arguments : arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), status);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.section(u'\n', 0, 0).contains(says), qPrintable(err));
}

void tst_ZdkFetch::unwritableFileIsReported_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("says");

    QTest::newRow("folder missing") << QStringList{"<dir>/chybi/out.txt"}
                                    << "Záznam nelze zapsat do souboru „<dir>/chybi/out.txt“: jeho složka neexistuje. "
                                       "Zkontrolujte název a složku.";
    QTest::newRow("a folder of that name") << QStringList{"<dir>"}
                                           << "Záznam nelze zapsat do souboru „<dir>“: je to složka. "
                                              "Zkontrolujte název a složku.";
    QTest::newRow("no name") << QStringList{}
                             << "Záznam nelze zapsat do souboru: chybí jeho název. Napište ho za parametr W.";
}

void tst_ZdkFetch::unwritableFileIsReported()
{
    QFETCH(QStringList, words);
    QFETCH(QString, says);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, "record");
    QVERIFY(m_zdk.writeSettings({}));
    says.replace(kDirMark, dir.path());

    const ZdkRun run = runZdk(m_zdk, QStringList{server.url(QStringLiteral("/zaznam")), "W"} + withFolder(words, dir.path()),
                              environmentWithoutDisplay(), dir.path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::OutputFailed));
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.startsWith(QStringLiteral("ZDK: ") + says + u'\n'), qPrintable(err));
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(server.requestedPaths(), QStringList{"/zaznam"});
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void tst_ZdkFetch::fileIsReplacedWhole_data()
{
    // Null: no file there before; else its mode.
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("throughLink");

    QTest::newRow("a new file gets 0666 less the umask") << QString() << false;
    QTest::newRow("a file replaced keeps its mode") << QStringLiteral("0640") << false;
    QTest::newRow("a file others may write keeps its mode") << QStringLiteral("0666") << false;
    QTest::newRow("a link keeps pointing at the file it names") << QStringLiteral("0604") << true;
}

void tst_ZdkFetch::fileIsReplacedWhole()
{
    QFETCH(QString, before);
    QFETCH(bool, throughLink);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pocasi.txt"));
    const QByteArray target = QFile::encodeName(path);
    if (!before.isNull()) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
        old.close();
        QCOMPARE(::chmod(target.constData(), before.toUInt(nullptr, 8)), 0);
    }
    const QString named = throughLink ? dir.filePath(QStringLiteral("odkaz")) : path;
    if (throughLink)
        QVERIFY(QFile::link(QStringLiteral("pocasi.txt"), named));
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, "Kopec|90|1||jasno|4");
    QVERIFY(m_zdk.writeSettings({}));

    const ZdkRun run = runZdk(m_zdk, {server.url(QStringLiteral("/zaznam")), "W", named});
    QVERIFY2(run.exitCode == int(ExitStatus::Done), run.err.constData());
    QCOMPARE(fileBytes(path), QByteArray("Kopec|90|1||jasno|4"));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info{};
    QCOMPARE(::stat(target.constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, before.isNull() ? mode_t(0666 & ~mask) : mode_t(before.toUInt(nullptr, 8)));
    if (throughLink)
        QCOMPARE(QFileInfo(named).symLinkTarget(), path);
    const QStringList expected = throughLink ? QStringList{"odkaz", "pocasi.txt"} : QStringList{"pocasi.txt"};
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), expected);
}

// A disk that fills up while the answer is written: the file it was to
// replace stays as it was, and the run says why.
void tst_ZdkFetch::fullDiskLeavesTheOldFileWhole()
{
    if (::geteuid() != 0)
        QSKIP("a small file system of its own (mount -t tmpfs) needs root");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString disk = dir.filePath(QStringLiteral("maly-disk"));
    QVERIFY(QDir().mkpath(disk));
    if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", disk}) != 0)
        QSKIP("a tmpfs cannot be mounted here");
    struct Unmount
    {
        QString folder;
        ~Unmount() { QProcess::execute(QStringLiteral("umount"), {folder}); }
    } unmount{disk};

    const QString path = disk + QStringLiteral("/pocasi.txt");
    const QByteArray old(40 * 1024, 'o');
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), qint64(old.size()));
    }
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/velky"), 200, QByteArray(40 * 1024, 'n'));
    QVERIFY(m_zdk.writeSettings({}));

    const ZdkRun run = runZdk(m_zdk, {server.url(QStringLiteral("/velky")), "W", path});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::OutputFailed));
    QVERIFY2(run.err.startsWith("ZDK: Záznam nelze zapsat do souboru „" + path.toUtf8()
                                + "“: disk je plný. Zkontrolujte název a složku.\n"),
             run.err.constData());
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(QDir(disk).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"pocasi.txt"});
}

// A pipe cannot be replaced: it takes the body as it comes, and stays a pipe.
void tst_ZdkFetch::pipeTakesTheBodyAsItComes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("roura"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QProcess reader;
    reader.start(QStringLiteral("cat"), {pipe});
    QVERIFY(reader.waitForStarted());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, "Kopec|90|1||jasno|4");
    QVERIFY(m_zdk.writeSettings({}));

    const ZdkRun run = runZdk(m_zdk, {server.url(QStringLiteral("/zaznam")), "W", pipe});
    QVERIFY2(run.exitCode == int(ExitStatus::Done), run.err.constData());
    QVERIFY(reader.waitForFinished(10000));
    QCOMPARE(reader.readAllStandardOutput(), QByteArray("Kopec|90|1||jasno|4"));
    struct stat info{};
    QCOMPARE(::lstat(QFile::encodeName(pipe).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
}

// A name in another encoding than the locale's, as a shell passes it on: the
// file gets exactly those bytes as its name.
void tst_ZdkFetch::fileNameBytesAreKept()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, "record");
    QVERIFY(m_zdk.writeSettings({}));

    // "Počasí 1.txt" in Windows-1250, joined again from two words.
    QProcess shell;
    shell.setProcessEnvironment(environmentWithoutDisplay());
    shell.setWorkingDirectory(dir.path());
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral(R"sh(exec "$0" "$1" W "$(printf 'Po\350as\355')" 1.txt)sh"),
                 m_zdk.program(), server.url(QStringLiteral("/zaznam"))});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.exitCode(), int(ExitStatus::Done));
    QCOMPARE(shell.readAllStandardError(), QByteArray());

    // Qt lists no such name; the system does.
    const QByteArray folder = QFile::encodeName(dir.path());
    QByteArrayList names;
    if (DIR *listing = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(listing)) {
            if (entry->d_name[0] != '.')
                names.append(entry->d_name);
        }
        ::closedir(listing);
    }
    const QByteArray name = "Po\xe8" "as\xed 1.txt";
    QCOMPARE(names, QByteArrayList{name});
    const int fd = ::open((folder + '/' + name).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    char read[16] = {};
    QCOMPARE(::read(fd, read, sizeof read), ssize_t(6));
    ::close(fd);
    QCOMPARE(QByteArray(read), QByteArray("record"));
    // QTemporaryDir cannot name it either.
    QCOMPARE(::unlink((folder + '/' + name).constData()), 0);
}

QTEST_GUILESS_MAIN(tst_ZdkFetch)
#include "tst_zdk_fetch.moc"
