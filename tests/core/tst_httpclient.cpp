#include "core/http/Address.h"
#include "core/http/HttpClient.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TinyProxy.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

#include <optional>

using core::HttpError;
using core::HttpOptions;

namespace {

// What came back, in the types the test server speaks.
struct HttpResponse
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

HttpResponse httpGet(const QString &url, const HttpOptions &options)
{
    const core::HttpResponse response = core::httpGet(url.toStdString(), options);
    return {response.status, QByteArray::fromStdString(response.body), QByteArray::fromStdString(response.contentType)};
}

// A port that refuses connections: taken for a moment, then let go.
quint16 closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// The message of the error httpGet raised, or nothing when it did not raise.
std::optional<QString> fetchError(const QString &url, const HttpOptions &options)
{
    try {
        httpGet(url, options);
    } catch (const HttpError &error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

} // namespace

class tst_HttpClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void returnsStatusBodyAndContentType_data();
    void returnsStatusBodyAndContentType();
    void followsRedirects_data();
    void followsRedirects();
    void goesThroughTheGivenProxy_data();
    void goesThroughTheGivenProxy();
    void proxyPortIsUsedWithABareHost();
    void emptyProxyIgnoresTheEnvironment();
    void failuresRaiseAReadableError_data();
    void failuresRaiseAReadableError();
    void bodyStopsAtTheLimit_data();
    void bodyStopsAtTheLimit();
    void compressedAnswersMustBeWhole_data();
    void compressedAnswersMustBeWhole();
    void headersGoAndValidatorsCome();
    void proxyPortRules_data();
    void proxyPortRules();
    void passwordsAreNotShown_data();
    void passwordsAreNotShown();
    void hostsAreShownAsAddressesShowThem_data();
    void hostsAreShownAsAddressesShowThem();
};

void tst_HttpClient::initTestCase()
{
    // The outcome must not depend on the proxy settings of whoever runs the tests.
    for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
        qunsetenv(name);
}

void tst_HttpClient::returnsStatusBodyAndContentType_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");

    QTest::newRow("ok text") << 200 << QByteArray("Ovzduší je v pořádku\n") << QByteArray("text/plain; charset=utf-8");
    QTest::newRow("ok binary") << 200 << QByteArray("\x89PNG\r\n\x1a\n\0\0\xff", 11) << QByteArray("image/png");
    QTest::newRow("ok empty") << 200 << QByteArray() << QByteArray("text/html");
    QTest::newRow("not found is an answer") << 404 << QByteArray("<h1>missing</h1>") << QByteArray("text/html");
    QTest::newRow("server error is an answer") << 500 << QByteArray("broken") << QByteArray("text/plain");
}

void tst_HttpClient::returnsStatusBodyAndContentType()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);

    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/data/file"), status, body, contentType);

    const HttpResponse response = httpGet(server.url(QStringLiteral("/data/file?station=7")), HttpOptions());
    QCOMPARE(response.status, status);
    QCOMPARE(response.body, body);
    QCOMPARE(response.contentType, contentType);
    QCOMPARE(server.requestedPaths(), QStringList{QStringLiteral("/data/file?station=7")});
}

void tst_HttpClient::followsRedirects_data()
{
    QTest::addColumn<int>("redirectStatus");
    QTest::addColumn<bool>("absoluteLocation");

    QTest::newRow("302 relative") << 302 << false;
    QTest::newRow("302 absolute") << 302 << true;
    QTest::newRow("301 relative") << 301 << false;
    QTest::newRow("307 absolute") << 307 << true;
}

void tst_HttpClient::followsRedirects()
{
    QFETCH(int, redirectStatus);
    QFETCH(bool, absoluteLocation);

    TestHttpServer server;
    QVERIFY(server.port());
    const auto target = [&](const QString &path) { return absoluteLocation ? server.url(path) : path; };
    server.redirect(QStringLiteral("/first"), target(QStringLiteral("/second")), redirectStatus);
    server.redirect(QStringLiteral("/second"), target(QStringLiteral("/third?x=1")), redirectStatus);
    server.route(QStringLiteral("/third"), 200, "arrived", "text/csv");

    const HttpResponse response = httpGet(server.url(QStringLiteral("/first")), HttpOptions());
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, QByteArray("arrived"));
    QCOMPARE(response.contentType, QByteArray("text/csv"));
    const QStringList expected{QStringLiteral("/first"), QStringLiteral("/second"), QStringLiteral("/third?x=1")};
    QCOMPARE(server.requestedPaths(), expected);
}

void tst_HttpClient::goesThroughTheGivenProxy_data()
{
    QTest::addColumn<bool>("portInAddress");
    QTest::addColumn<bool>("strayProxyPort");

    QTest::newRow("host:port") << true << false;
    QTest::newRow("host with proxyPort") << false << false;
    QTest::newRow("port in address wins over proxyPort") << true << true;
}

void tst_HttpClient::goesThroughTheGivenProxy()
{
    QFETCH(bool, portInAddress);
    QFETCH(bool, strayProxyPort);

    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/via"), 200, "proxied", "text/plain");
    TinyProxy proxy;
    QVERIFY2(proxy.start(), qPrintable(proxy.errorString()));

    HttpOptions options;
    if (portInAddress) {
        options.proxy = QStringLiteral("127.0.0.1:%1").arg(proxy.port()).toStdString();
        options.proxyPort = strayProxyPort ? closedPort() : 0;
    } else {
        options.proxy = "127.0.0.1";
        options.proxyPort = proxy.port();
    }

    const HttpResponse response = httpGet(server.url(QStringLiteral("/via")), options);
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, QByteArray("proxied"));
    QCOMPARE(server.requestedPaths(), QStringList{QStringLiteral("/via")});
    // Only this proxy puts its name in the Via header.
    const QList<QByteArray> via = server.headerValues("Via");
    QCOMPARE(via.size(), 1);
    QVERIFY2(via.first().contains(proxy.viaName().toUtf8()), via.first().constData());
}

void tst_HttpClient::proxyPortIsUsedWithABareHost()
{
    // The server itself plays the proxy: a proxied request names the whole
    // address in its first line, for a host that is never looked up here.
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/report"), 200, "from the proxy");

    HttpOptions options;
    options.proxy = "127.0.0.1";
    options.proxyPort = server.port();
    const HttpResponse response = httpGet(QStringLiteral("http://air.example.org/report?day=3"), options);
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, QByteArray("from the proxy"));
    QCOMPARE(server.requestLines(), QList<QByteArray>{"GET http://air.example.org/report?day=3 HTTP/1.1"});
}

void tst_HttpClient::emptyProxyIgnoresTheEnvironment()
{
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/direct"), 200, "straight");
    const QByteArray deadProxy = "http://127.0.0.1:" + QByteArray::number(closedPort());
    qputenv("http_proxy", deadProxy);
    qputenv("all_proxy", deadProxy);
    qputenv("ALL_PROXY", deadProxy);

    std::optional<HttpResponse> response;
    QString failure;
    try {
        response = httpGet(server.url(QStringLiteral("/direct")), HttpOptions());
    } catch (const HttpError &error) {
        failure = QString::fromUtf8(error.what());
    }
    qunsetenv("http_proxy");
    qunsetenv("all_proxy");
    qunsetenv("ALL_PROXY");

    QVERIFY2(response, qPrintable(failure));
    QCOMPARE(response->body, QByteArray("straight"));
    QCOMPARE(server.requestLines(), QList<QByteArray>{"GET /direct HTTP/1.1"});
}

void tst_HttpClient::failuresRaiseAReadableError_data()
{
    // {server} stands for the test server, {closed} for a port nobody listens at.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("serverDoes");
    QTest::addColumn<QString>("mentioned");

    QTest::newRow("empty address") << QString() << QString() << QStringLiteral("No address");
    QTest::newRow("blank address") << QStringLiteral("   ") << QString() << QStringLiteral("No address");
    QTest::newRow("connection refused") << QStringLiteral("http://127.0.0.1:{closed}/anything") << QString() << QString();
    QTest::newRow("unknown scheme") << QStringLiteral("ftp://127.0.0.1/file.txt") << QString() << QString();
    QTest::newRow("redirect to unknown scheme") << QStringLiteral("{server}/away") << QStringLiteral("to ftp") << QString();
    QTest::newRow("endless redirects") << QStringLiteral("{server}/loop") << QStringLiteral("loop") << QString();
    QTest::newRow("no answer in time") << QStringLiteral("{server}/slow") << QStringLiteral("silence") << QString();
}

void tst_HttpClient::failuresRaiseAReadableError()
{
    QFETCH(QString, address);
    QFETCH(QString, serverDoes);
    QFETCH(QString, mentioned);

    TestHttpServer server;
    QVERIFY(server.port());
    const QString path = address.section(QStringLiteral("{server}"), 1);
    QString url = address;
    url.replace(QStringLiteral("{server}"), server.url(QString()));
    url.replace(QStringLiteral("{closed}"), QString::number(closedPort()));

    if (serverDoes == QLatin1String("to ftp"))
        server.redirect(path, QStringLiteral("ftp://127.0.0.1/file.txt"));
    else if (serverDoes == QLatin1String("loop"))
        server.redirect(path, path);
    else if (serverDoes == QLatin1String("silence"))
        server.silence(path);

    HttpOptions options;
    options.connectTimeoutMs = 5000;
    options.transferTimeoutMs = serverDoes == QLatin1String("silence") ? 300 : 20000;

    const std::optional<QString> message = fetchError(url, options);
    QVERIFY2(message, "no error was raised");
    QVERIFY(!message->trimmed().isEmpty());
    if (!url.trimmed().isEmpty())
        QVERIFY2(message->contains(url), qPrintable(*message));
    if (!mentioned.isEmpty())
        QVERIFY2(message->contains(mentioned), qPrintable(*message));
    if (!path.isEmpty())
        QCOMPARE(server.requestedPaths().value(0), path);
}


void tst_HttpClient::bodyStopsAtTheLimit_data()
{
    QTest::addColumn<int>("status");
    // Negative: a body that never ends.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("tooLarge");

    QTest::newRow("at the limit") << 200 << qint64(1000) << false;
    QTest::newRow("one byte more") << 200 << qint64(1001) << true;
    QTest::newRow("no end") << 200 << qint64(-1) << true;
    // Nothing of a refusal is used: it stays a refusal, its body cut.
    QTest::newRow("a refusal with a long page") << 404 << qint64(5000) << false;
}

void tst_HttpClient::bodyStopsAtTheLimit()
{
    QFETCH(int, status);
    QFETCH(qint64, size);
    QFETCH(bool, tooLarge);

    TestHttpServer server;
    QVERIFY(server.port());
    if (status == 200)
        server.stream(QStringLiteral("/zaznam"), size);
    else
        server.route(QStringLiteral("/zaznam"), status, QByteArray(size, 'x'));
    HttpOptions options;
    options.maxBodyBytes = 1000;
    options.transferTimeoutMs = 20000;

    try {
        const HttpResponse response = httpGet(server.url(QStringLiteral("/zaznam")), options);
        QVERIFY2(!tooLarge, "no error was raised");
        QCOMPARE(response.status, status);
        QCOMPARE(response.body, QByteArray(qMin<qint64>(size, 1000), 'x'));
    } catch (const HttpError &error) {
        QVERIFY2(tooLarge, error.what());
        QCOMPARE(error.kind(), HttpError::Kind::TooLarge);
    }
}

void tst_HttpClient::compressedAnswersMustBeWhole_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("body");
    // Null: the fetch fails as a bad encoding.
    QTest::addColumn<QByteArray>("decoded");
    QTest::addColumn<int>("status");

    QFile file(QStringLiteral(TEST_DATA_DIR "/LKTB.TXT.gz"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray gzip = file.readAll();
    const QByteArray metar = "2025/03/02 09:30\nLKTB 020930Z 16005MPS 130V190 9999 BKN012 OVC025 M01/M03 Q1018 "
                             "TEMPO 4000 -SN\n";
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    QTest::newRow("gzip") << ok + "Content-Encoding: gzip\r\n" << gzip << metar << 200;
    QTest::newRow("deflate in zlib") << ok + "Content-Encoding: deflate\r\n" << qCompress(metar).mid(4) << metar << 200;
    // The message is complete by its length: only the stream tells the cut.
    QTest::newRow("gzip cut short, its length as sent") << ok + "Content-Encoding: gzip\r\n" << gzip.chopped(6)
                                                        << QByteArray() << 0;
    QTest::newRow("gzip with garbage after it") << ok + "Content-Encoding: gzip\r\n" << gzip + "\n\n"
                                                << QByteArray() << 0;
    QTest::newRow("an encoding not offered") << ok + "Content-Encoding: br\r\n" << QByteArray("\x1b\x03\x00")
                                             << QByteArray() << 0;
    QTest::newRow("an empty gzip body") << ok + "Content-Encoding: gzip\r\n" << QByteArray() << QByteArray() << 0;
    // Nothing of a refusal is used: it stays a refusal.
    QTest::newRow("a refusal with a broken body") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Encoding: gzip\r\n")
                                                  << QByteArray("not gzip") << QByteArray("") << 404;
    QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\nContent-Encoding: gzip\r\n") << QByteArray()
                                << QByteArray("") << 204;
}

void tst_HttpClient::compressedAnswersMustBeWhole()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, decoded);
    QFETCH(int, status);

    TestHttpServer server;
    QVERIFY(server.port());
    const QByteArray length = status == 204 ? QByteArray() : "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    server.answerRaw(QStringLiteral("/metar"), head + length + "Connection: close\r\n\r\n" + body);

    try {
        const HttpResponse response = httpGet(server.url(QStringLiteral("/metar")), HttpOptions());
        QVERIFY2(!decoded.isNull(), "no error was raised");
        QCOMPARE(response.status, status);
        if (status == 200)
            QCOMPARE(response.body, decoded);
    } catch (const HttpError &error) {
        QVERIFY2(decoded.isNull(), error.what());
        QCOMPARE(error.kind(), HttpError::Kind::BadEncoding);
        QVERIFY2(QByteArray(error.what()).contains(server.url(QStringLiteral("/metar")).toUtf8()), error.what());
    }
    // Only what is checked here is offered.
    QCOMPARE(server.headerValues("Accept-Encoding"), QList<QByteArray>{"gzip, deflate"});
}

// A conditional request: the headers asked for go out, the validators come back.
void tst_HttpClient::headersGoAndValidatorsCome()
{
    TestHttpServer server;
    QVERIFY(server.port());
    server.answerRaw(QStringLiteral("/vystrahy"), "HTTP/1.1 200 OK\r\nETag: W/\"42-a\"\r\n"
                                                 "last-modified:  Mon, 02 Mar 2026 08:00:00 GMT \r\n"
                                                 "Content-Length: 2\r\nConnection: close\r\n\r\nok");
    HttpOptions options;
    options.headers = {"If-None-Match: \"41-b\"", "If-Modified-Since: Sun, 01 Mar 2026 08:00:00 GMT"};

    const core::HttpResponse response = core::httpGet(server.url(QStringLiteral("/vystrahy")).toStdString(), options);
    QCOMPARE(response.status, 200);
    QCOMPARE(QByteArray::fromStdString(response.etag), QByteArray("W/\"42-a\""));
    QCOMPARE(QByteArray::fromStdString(response.lastModified), QByteArray("Mon, 02 Mar 2026 08:00:00 GMT"));
    QCOMPARE(server.headerValues("If-None-Match"), QList<QByteArray>{"\"41-b\""});
    QCOMPARE(server.headerValues("If-Modified-Since"), QList<QByteArray>{"Sun, 01 Mar 2026 08:00:00 GMT"});

    // An answer without them leaves them empty.
    server.route(QStringLiteral("/prosty"), 200, "ok");
    const core::HttpResponse plain = core::httpGet(server.url(QStringLiteral("/prosty")).toStdString(), HttpOptions());
    QVERIFY(plain.etag.empty() && plain.lastModified.empty());
}

void tst_HttpClient::proxyPortRules_data()
{
    QTest::addColumn<QString>("proxy");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("used");

    QTest::newRow("none") << "" << 3128 << "";
    QTest::newRow("host and port") << "proxy.example.org" << 3128 << "proxy.example.org:3128";
    QTest::newRow("host with its port") << "proxy.example.org:8080" << 3128 << "proxy.example.org:8080";
    QTest::newRow("scheme and host") << "http://proxy.example.org" << 3128 << "http://proxy.example.org:3128";
    QTest::newRow("scheme, host and its port") << "http://proxy.example.org:8080" << 3128
                                              << "http://proxy.example.org:8080";
    QTest::newRow("scheme, host and a slash") << "http://proxy.example.org/" << 3128
                                              << "http://proxy.example.org:3128/";
    QTest::newRow("user and password") << "jan:heslo@proxy.example.org" << 3128 << "jan:heslo@proxy.example.org:3128";
    QTest::newRow("IPv6") << "[::1]" << 3128 << "[::1]:3128";
    QTest::newRow("IPv6 with its port") << "[::1]:8080" << 3128 << "[::1]:8080";
    QTest::newRow("a colon without a port") << "proxy.example.org:" << 3128 << "proxy.example.org:3128";
    QTest::newRow("blanks around") << "  proxy.example.org  " << 3128 << "proxy.example.org:3128";
    QTest::newRow("no port anywhere") << "proxy.example.org" << 0 << "proxy.example.org:1080";
    QTest::newRow("port below 1") << "proxy.example.org" << -80 << "proxy.example.org:1080";
    QTest::newRow("port above 65535") << "proxy.example.org" << 65536 << "proxy.example.org:1080";
}

void tst_HttpClient::proxyPortRules()
{
    QFETCH(QString, proxy);
    QFETCH(int, port);
    QTEST(QString::fromStdString(core::proxyAddress(proxy.toStdString(), port)), "used");
}

void tst_HttpClient::passwordsAreNotShown_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");

    QTest::newRow("no user") << "http://example.org/a:b@c" << "http://example.org/a:b@c";
    QTest::newRow("user alone") << "http://jan@example.org/" << "http://jan@example.org/";
    QTest::newRow("user and password") << "http://jan:tajne@example.org:8080/z?x=1"
                                       << "http://jan@example.org:8080/z?x=1";
    QTest::newRow("at sign in the password") << "http://jan:ta@jne@example.org/" << "http://jan@example.org/";
    QTest::newRow("proxy without a scheme") << "jan:tajne@proxy:3128" << "jan@proxy:3128";
    QTest::newRow("not an address") << "ahoj" << "ahoj";
}

void tst_HttpClient::passwordsAreNotShown()
{
    QFETCH(QString, address);
    QTEST(QString::fromStdString(core::addressForDisplay(address.toStdString())), "shown");
}

void tst_HttpClient::hostsAreShownAsAddressesShowThem_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("host");

    QTest::newRow("plain") << "http://neexistuje.invalid/zaznam" << "neexistuje.invalid";
    QTest::newRow("capitals") << "HTTPS://Stanice.Example.COM" << "stanice.example.com";
    QTest::newRow("user, port and query") << "http://jan@Host:8080?x=1" << "host";
    QTest::newRow("IPv6") << "http://[FE80::1]:80/" << "fe80::1";
    QTest::newRow("no scheme names no host") << "neexistuje.invalid/zaznam" << "neexistuje.invalid/zaznam";
    QTest::newRow("no host") << "http:///zaznam" << "http:///zaznam";
    QTest::newRow("international name in its ASCII form") << "http://ŽĎÁR.cz/x" << "xn--r-tfa1lsr.cz";
    QTest::newRow("international name in its own letters") << "http://ŽĎÁR.de/x" << "žďár.de";
    QTest::newRow("ASCII form shown in letters") << "http://XN--R-TFA1LSR.de/" << "žďár.de";
}

void tst_HttpClient::hostsAreShownAsAddressesShowThem()
{
    QFETCH(QString, address);
    QTEST(QString::fromStdString(core::hostForDisplay(address.toStdString())), "host");
}

QTEST_MAIN(tst_HttpClient)
#include "tst_httpclient.moc"
