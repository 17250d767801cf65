/*
 * Starts the demo-station program once, on a port it picks itself, and checks its answers over
 * HTTP. initTestCase has to run first, as it reads the port from the program's first output line
 * and url() builds the addresses from it. Ordinary requests go through request() and Qt's network
 * manager; broken, cut-up or byte-exact ones go through exchange() on a bare socket, with
 * parseRaw() taking the answer apart. The last two tests read the demo's list files and fetch the
 * addresses in them, moved to the test's port by local(). The one process serves the whole run, so
 * a test that brought it down would spoil those after it.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// Leads from the test data folder to the lists that belong to the demo itself, so the tests check
// those files and not copies. cleanPath folds the ".." steps.
const QString kDataFolder = QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../../../tools/demo-station/lists"));
// The port the demo's lists name; the tests' server has a port of its own.
const QString kDemoOrigin = QStringLiteral("http://127.0.0.1:8642/");

// What request() brings back. A status of 0 means no HTTP answer came, so comparing the status is
// enough to catch a timeout or a refused connection.
struct Answer
{
    int status = 0;
    QByteArray contentType;
    QByteArray cacheControl;
    QByteArray allow;
    QByteArray body;
};

// A response as it came over the wire.
struct RawAnswer
{
    QByteArray statusLine;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// Splits at the first blank line. For "HTTP/1.1 200 OK\r\nA: b\r\n\r\nxy" end is 21, the headers
// are the first 21 bytes and the body starts at 25 with "xy". Without a blank line the result is
// empty, and the callers' status line check fails.
RawAnswer parseRaw(const QByteArray &bytes)
{
    RawAnswer answer;
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return answer;
    // Splitting at the line feed leaves a carriage return at the line ends; the trimming below
    // takes it off.
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    answer.statusLine = lines.value(0).trimmed();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Skips lines without a name before the colon. Names are lowered so that lookups need not
        // care how the server writes them; a repeated header keeps its last value.
        if (colon > 0)
            answer.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Takes everything up to the end of the connection, whatever Content-Length says, so that the
    // tests can compare the two.
    answer.body = bytes.mid(end + 4);
    return answer;
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoding happens in this conversion to QString, so the variable is needed although its
    // value is not used. Without it hasError() would have nothing to report. QString::fromUtf8
    // would not do, as it replaces bad bytes silently.
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// The [Main] entries of a list file, in order, up to the first missing or empty name.
struct ListEntry
{
    QString name;
    // The address to fetch, or in the page list possibly an "ovzdusak2:" page of the program.
    QString parameters;
    // Empty for an HTML page; pageListNamesServedPages expects a picture when it is set.
    QString type;
};

// Collects the keys first and builds the entries afterwards, so the order of lines in the file
// does not matter. *readable becomes false when the file cannot be opened or is not valid UTF-8;
// callers check it before they trust the list.
QList<ListEntry> readList(const QString &fileName, bool *readable)
{
    QFile file(kDataFolder + u'/' + fileName);
    *readable = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    *readable = *readable && isUtf8(bytes);

    // Keys are stored in upper case, so "1n" and "1N" are the same key, and the later line wins.
    QHash<QString, QString> keys;
    QString section;
    for (const QString &raw : QString::fromUtf8(bytes).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (section == u"Main" && equals > 0)
            keys.insert(line.left(equals).trimmed().toUpper(), line.mid(equals + 1).trimmed());
    }

    QList<ListEntry> entries;
    // Numbers must follow on without a gap: with 1N, 2N and 4N present the loop stops at 3 and
    // returns two entries. A missing C or T key just leaves its field empty.
    for (int n = 1; !keys.value(QStringLiteral("%1N").arg(n)).isEmpty(); ++n) {
        entries.append({keys.value(QStringLiteral("%1N").arg(n)), keys.value(QStringLiteral("%1C").arg(n)),
                        keys.value(QStringLiteral("%1T").arg(n))});
    }
    return entries;
}

} // namespace

// The demo weather station as a real process on a free port, asked the way
// the downloader and the web view ask it.
class tst_DemoStation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test pairs a slot with the one of the same name ending in _data, and runs the test once
    // for each row that slot adds.
    void recordHasTenFields_data();
    void recordHasTenFields();
    void recordLinksToItsDetailsPage_data();
    void recordLinksToItsDetailsPage();
    void mountainIsColderThanTheLowlands();
    void addressesAnswer_data();
    void addressesAnswer();
    void otherMethodsAreRefused_data();
    void otherMethodsAreRefused();
    void webcamIsAFreshPicture();
    void webcamChangesOverTime();
    void webcamKeepsItsPictureWithinASecond();
    void contentLengthMatchesTheBody_data();
    void contentLengthMatchesTheBody();
    void requestInPiecesIsAnswered_data();
    void requestInPiecesIsAnswered();
    void clientsLeavingEarlyDoNotStopTheServer_data();
    void clientsLeavingEarlyDoNotStopTheServer();
    void thermometerListNamesServedStations();
    void pageListNamesServedPages();

private:
    // The path must begin with a slash. It is put in after the port because a path such as
    // "/zaznam/%6Barlov" holds "%6", which a later arg() would take for a place marker.
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }
    // The demo lists' addresses moved to this server.
    QString local(const QString &address) const
    {
        return QString(address).replace(kDemoOrigin, url(QStringLiteral("/")));
    }
    Answer request(const QByteArray &method, const QString &address, const QByteArray &body = {});
    Answer get(const QString &address) { return request("GET", address); }
    QByteArray exchange(const QList<QByteArray> &pieces);

    std::unique_ptr<QProcess> m_station;
    QNetworkAccessManager m_network;
    quint16 m_port = 0;
};

void tst_DemoStation::initTestCase()
{
    // A proxy set on the machine must not come between the tests and the local server.
    m_network.setProxy(QNetworkProxy::NoProxy);

    m_station = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The station chooses its own way of drawing without a display.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_station->setProcessEnvironment(environment);
    // The station's error output goes straight to the test's own, while its standard output stays
    // readable here for the address line.
    m_station->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Port 0 leaves the choice of a free port to the station, so the tests can run beside a demo
    // already using its usual port.
    m_station->start(QStringLiteral(TEST_BIN_DIR "/demo-station"), {QStringLiteral("--port"), QStringLiteral("0")});
    QVERIFY2(m_station->waitForStarted(), qPrintable(m_station->errorString()));

    // Waits for a complete line. Reading as soon as some bytes arrive could give half an address.
    QTRY_VERIFY(m_station->canReadLine());
    const QString line = QString::fromUtf8(m_station->readLine()).trimmed();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^listening on http://127\\.0\\.0\\.1:(\\d+)/$")).match(line);
    // The line is shown on failure, as it is then the best hint at what the station said instead.
    QVERIFY2(match.hasMatch(), qPrintable(line));
    m_port = quint16(match.captured(1).toUInt());
    QVERIFY(m_port != 0);
}

void tst_DemoStation::cleanupTestCase()
{
    if (!m_station)
        return;
    // Waiting after the kill lets the process end before its QProcess object is destroyed.
    m_station->kill();
    m_station->waitForFinished();
}

// Sends one request and waits up to 20 seconds in a local event loop, so callers can treat it as a
// plain function. A timeout gives an empty Answer. Error statuses such as 404 or 405 are still
// filled in with their headers and body.
Answer tst_DemoStation::request(const QByteArray &method, const QString &address, const QByteArray &body)
{
    QNetworkRequest request{QUrl(address)};
    // Bypasses any cache, so that repeated webcam requests compare what the station sends now.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, method, body));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // isFinished() is asked first because the spy would wait in vain for a signal sent before it
    // was set up.
    if (!reply->isFinished() && !finished.wait(20000))
        return {};
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->rawHeader("Content-Type");
    answer.cacheControl = reply->rawHeader("Cache-Control");
    answer.allow = reply->rawHeader("Allow");
    answer.body = reply->readAll();
    return answer;
}

// Sends the pieces one by one, each pushed out before the next, and reads
// until the server closes.
QByteArray tst_DemoStation::exchange(const QList<QByteArray> &pieces)
{
    QTcpSocket socket;
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    if (!socket.waitForConnected(10000))
        return {};
    for (const QByteArray &piece : pieces) {
        socket.write(piece);
        // An early failure returns no bytes; parseRaw then yields an empty status line and the
        // test fails there.
        if (!socket.waitForBytesWritten(10000))
            return {};
    }
    QByteArray received;
    // The loop ends when the server closes or has been silent for 20 seconds. Bytes that came
    // together with the close are still in the buffer and are picked up by the last readAll.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(20000))
        received += socket.readAll();
    return received + socket.readAll();
}

void tst_DemoStation::recordHasTenFields_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");

    QTest::newRow("Brno") << QStringLiteral("kohoutovice") << QStringLiteral("Brno-Kohoutovice");
    QTest::newRow("Prague") << QStringLiteral("karlov") << QStringLiteral("Praha-Karlov");
    // This row also proves the charset, as the name comes out right only if the station encodes it
    // as UTF-8.
    QTest::newRow("mountain, a name beyond ASCII") << QStringLiteral("snezka") << QStringLiteral("Sněžka");
    QTest::newRow("Ostrava") << QStringLiteral("poruba") << QStringLiteral("Ostrava-Poruba");
}

void tst_DemoStation::recordHasTenFields()
{
    QFETCH(QString, id);
    QFETCH(QString, name);

    const Answer answer = get(url(QStringLiteral("/zaznam/") + id));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.contentType, QByteArray("text/plain; charset=utf-8"));
    QVERIFY(isUtf8(answer.body));
    // One line: the receiving edit takes a single line.
    QVERIFY(!answer.body.contains('\n') && !answer.body.contains('\r'));

    const QStringList fields = QString::fromUtf8(answer.body).split(u'|');
    // Empty fields count too, so ten fields mean exactly nine bars in the line.
    QCOMPARE(fields.size(), 10);
    QCOMPARE(fields[0], name);

    const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    // The pattern is checked before the number because toInt() turns text that is no number into
    // 0, which would pass the range below.
    QVERIFY2(whole.match(fields[1]).hasMatch(), qPrintable(fields[1]));
    QVERIFY(fields[1].toInt() >= 0 && fields[1].toInt() <= 359);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+$")).match(fields[2]).hasMatch(), qPrintable(fields[2]));
    // This field and field 6 are sent empty but keep their places, so that the later fields do not
    // move.
    QVERIFY(fields[3].isEmpty());
    const QStringList cloudiness = {QStringLiteral("jasno"),   QStringLiteral("skoro jasno"),
                                    QStringLiteral("polojasno"), QStringLiteral("oblačno"),
                                    QStringLiteral("zataženo"), QStringLiteral("mlha")};
    QVERIFY2(cloudiness.contains(fields[4]), qPrintable(fields[4]));
    QVERIFY2(whole.match(fields[5]).hasMatch(), qPrintable(fields[5]));
    // The temperature, which mountainIsColderThanTheLowlands reads too. Both limits are excluded:
    // -39 and 44 pass, -40 and 45 do not.
    QVERIFY(fields[5].toInt() > -40 && fields[5].toInt() < 45);
    QVERIFY(fields[6].isEmpty());
    QVERIFY(!fields[7].isEmpty());
    QVERIFY2(fields[8].startsWith(QStringLiteral("Zítra ")) && fields[8].endsWith(u'.'), qPrintable(fields[8]));
    // The link has to carry the port the station really listens on; a fixed port in it would fail
    // here.
    QCOMPARE(fields[9], url(QStringLiteral("/stanice/") + id));
}

void tst_DemoStation::recordLinksToItsDetailsPage_data()
{
    // Uses the same stations as the test above, so a row added there is tested here as well.
    recordHasTenFields_data();
}

void tst_DemoStation::recordLinksToItsDetailsPage()
{
    QFETCH(QString, id);
    QFETCH(QString, name);

    const QStringList fields = QString::fromUtf8(get(url(QStringLiteral("/zaznam/") + id)).body).split(u'|');
    // Must stay ahead of fields[9], which would be out of range in a shorter record.
    QCOMPARE(fields.size(), 10);
    const QUrl link(fields[9]);
    QCOMPARE(link.scheme(), QStringLiteral("http"));
    QCOMPARE(link.host(), QStringLiteral("127.0.0.1"));
    // QUrl gives -1 when an address names no port, so a link without one fails too.
    QCOMPARE(link.port(), int(m_port));

    const Answer page = get(fields[9]);
    QCOMPARE(page.status, 200);
    QCOMPARE(page.contentType, QByteArray("text/html; charset=utf-8"));
    QVERIFY(QString::fromUtf8(page.body).contains(name));
}

void tst_DemoStation::mountainIsColderThanTheLowlands()
{
    const auto temperature = [this](const QString &id) {
        return QString::fromUtf8(get(url(QStringLiteral("/zaznam/") + id)).body).section(u'|', 5, 5);
    };
    const QString mountain = temperature(QStringLiteral("snezka"));
    const QString brno = temperature(QStringLiteral("kohoutovice"));
    // An empty text would count as 0 below, and a failed mountain request would then pass against
    // any temperature above zero in Brno.
    QVERIFY(!mountain.isEmpty() && !brno.isEmpty());
    QVERIFY2(mountain.toInt() < brno.toInt(), qPrintable(mountain + u' ' + brno));
}

void tst_DemoStation::addressesAnswer_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("contains");

    const QByteArray html = "text/html; charset=utf-8";
    QTest::newRow("list of stations") << QStringLiteral("/") << 200 << html << QStringLiteral("/zaznam/snezka");
    QTest::newRow("details page") << QStringLiteral("/stanice/snezka") << 200 << html << QStringLiteral("1603");
    QTest::newRow("forecast for Brno") << QStringLiteral("/predpoved") << 200 << html << QStringLiteral("<table");
    QTest::newRow("forecast for the mountain") << QStringLiteral("/predpoved/snezka") << 200 << html
                                               << QStringLiteral("<table");
    QTest::newRow("webcam page") << QStringLiteral("/webcam") << 200 << html << QStringLiteral("/webcam.png");
    QTest::newRow("record with a query") << QStringLiteral("/zaznam/karlov?t=1") << 200
                                         << QByteArray("text/plain; charset=utf-8") << QStringLiteral("Praha-Karlov|");
    // Decoded, this is /zaznam/karlov, so the same record is expected.
    QTest::newRow("record with an encoded path") << QStringLiteral("/zaznam/%6Barlov") << 200
                                                 << QByteArray("text/plain; charset=utf-8")
                                                 << QStringLiteral("Praha-Karlov|");
    QTest::newRow("unknown path") << QStringLiteral("/nic") << 404 << html << QStringLiteral("/nic");
    QTest::newRow("unknown station") << QStringLiteral("/zaznam/lysa-hora") << 404 << html << QString();
    // Station addresses must match exactly; one with a trailing slash is not quietly taken for the
    // station.
    QTest::newRow("station address with a slash after it") << QStringLiteral("/zaznam/karlov/") << 404 << html
                                                           << QString();
}

void tst_DemoStation::addressesAnswer()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, contains);

    const Answer answer = get(url(path));
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.contentType, contentType);
    QVERIFY(isUtf8(answer.body));
    const QString text = QString::fromUtf8(answer.body);
    // Rows that give no text to look for pass this check and test only the status, type and
    // encoding.
    QVERIFY2(text.contains(contains), qPrintable(text.left(300)));
    if (contentType.startsWith("text/html"))
        QVERIFY(text.contains(QStringLiteral("<meta charset=\"utf-8\">")));
}

void tst_DemoStation::otherMethodsAreRefused_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("POST a form to the list") << QByteArray("POST") << QStringLiteral("/") << QByteArray("a=1&b=2");
    QTest::newRow("POST to a record") << QByteArray("POST") << QStringLiteral("/zaznam/snezka")
                                      << QByteArray("teplota=40");
    QTest::newRow("PUT a record") << QByteArray("PUT") << QStringLiteral("/zaznam/snezka") << QByteArray("x");
    QTest::newRow("DELETE the webcam") << QByteArray("DELETE") << QStringLiteral("/webcam.png") << QByteArray();
    // The method counts before the path: an address that would give 404 to a GET still gives 405
    // here.
    QTest::newRow("DELETE an unknown path") << QByteArray("DELETE") << QStringLiteral("/nic") << QByteArray();
}

void tst_DemoStation::otherMethodsAreRefused()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);

    const Answer answer = request(method, url(path), body);
    QCOMPARE(answer.status, 405);
    // HTTP wants a 405 answer to say which methods would be accepted.
    QCOMPARE(answer.allow, QByteArray("GET"));
}

void tst_DemoStation::webcamIsAFreshPicture()
{
    const Answer answer = get(url(QStringLiteral("/webcam.png")));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.contentType, QByteArray("image/png"));
    // Keeps a viewer from showing an old picture out of its cache.
    QCOMPARE(answer.cacheControl, QByteArray("no-store"));
    const QImage picture = QImage::fromData(answer.body, "PNG");
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(320, 240));
}

void tst_DemoStation::webcamChangesOverTime()
{
    const QByteArray first = get(url(QStringLiteral("/webcam.png"))).body;
    QVERIFY(!first.isEmpty());
    // The clock in the picture moves on within a second or so.
    QByteArray later;
    // Asks again until a different picture comes, for up to ten seconds. The empty check matters
    // because a failed request also differs from the first picture.
    QTRY_VERIFY_WITH_TIMEOUT(!(later = get(url(QStringLiteral("/webcam.png"))).body).isEmpty() && later != first,
                             10000);
    const QImage before = QImage::fromData(first, "PNG");
    const QImage after = QImage::fromData(later, "PNG");
    QCOMPARE(after.size(), before.size());
    // The clock sits in the bottom right corner, below the sky.
    const QRect clock(before.width() / 2, before.height() * 3 / 4, before.width() / 2, before.height() / 4);
    // For a picture of 320 by 240 the compared part starts at (160, 180) and is 160 by 60.
    // Comparing just this part means that a change in the sky alone does not pass for a moving
    // clock.
    QVERIFY(after.copy(clock) != before.copy(clock));
}

void tst_DemoStation::webcamKeepsItsPictureWithinASecond()
{
    // A picture that changed with every request would never match its successor.
    const auto picture = [this] { return get(url(QStringLiteral("/webcam.png"))).body; };
    QByteArray first;
    // Fetches two pictures in a row and compares them. It tries again on a mismatch, because the
    // clock may move on between the two requests.
    QTRY_VERIFY(!(first = picture()).isEmpty() && first == picture());
}

void tst_DemoStation::contentLengthMatchesTheBody_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("status");

    const auto get = [](const QByteArray &path) {
        return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    };
    QTest::newRow("list of stations") << get("/") << QByteArray("200");
    QTest::newRow("record") << get("/zaznam/snezka") << QByteArray("200");
    QTest::newRow("details page") << get("/stanice/kohoutovice") << QByteArray("200");
    QTest::newRow("forecast") << get("/predpoved") << QByteArray("200");
    QTest::newRow("webcam picture") << get("/webcam.png") << QByteArray("200");
    QTest::newRow("webcam page") << get("/webcam") << QByteArray("200");
    QTest::newRow("unknown path") << get("/nic") << QByteArray("404");
    // The body is complete, three bytes as announced, so the refusal is for the method and not for
    // a broken request.
    QTest::newRow("other method") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\na=1") << QByteArray("405");
    QTest::newRow("not a request") << QByteArray("hello there\r\n\r\n") << QByteArray("400");
    QTest::newRow("no version") << QByteArray("GET /\r\n\r\n") << QByteArray("400");
    QTest::newRow("header line without a colon") << QByteArray("GET / HTTP/1.1\r\nHost 127.0.0.1\r\n\r\n")
                                                 << QByteArray("400");
    // The line is well formed but 40000 bytes long, so the station has to give up on size instead
    // of collecting it without end.
    QTest::newRow("endless header") << "GET / HTTP/1.1\r\nX-Long: " + QByteArray(40000, 'a') + "\r\n\r\n"
                                    << QByteArray("413");
}

void tst_DemoStation::contentLengthMatchesTheBody()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);

    // Goes over a bare socket because Qt's network manager could not send the malformed rows and
    // handles the framing itself.
    const RawAnswer answer = parseRaw(exchange({request}));
    // The space after the code makes sure the whole number is compared.
    QVERIFY2(answer.statusLine.startsWith("HTTP/1.1 " + status + ' '), answer.statusLine.constData());
    QVERIFY(answer.headers.contains("content-length"));
    QCOMPARE(answer.headers.value("content-length").toLongLong(), qlonglong(answer.body.size()));
    QVERIFY(!answer.body.isEmpty());
    // exchange() reads until the server closes, so without the close each raw test would sit out
    // its 20 second wait.
    QCOMPARE(answer.headers.value("connection"), QByteArray("close"));
}

void tst_DemoStation::requestInPiecesIsAnswered_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");

    const QByteArray whole = "GET /zaznam/karlov HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n";
    QTest::newRow("in one go") << QList<QByteArray>{whole};
    QTest::newRow("request line cut in two")
        << QList<QByteArray>{"GET /zaz", "nam/karlov HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"};
    // Cuts between carriage return and line feed, and again inside the blank line that ends the
    // headers, where a parser looking at one piece at a time would miss the end.
    QTest::newRow("cut inside the line ends")
        << QList<QByteArray>{"GET /zaznam/karlov HTTP/1.1\r", "\nHost: 127.0.0.1\r\n", "\r", "\n"};
    // Cuts the 61 bytes of the whole request into 61 pieces.
    QList<QByteArray> bytes;
    for (const char c : whole)
        bytes.append(QByteArray(1, c));
    QTest::newRow("one byte at a time") << bytes;
    QTest::newRow("bare line feeds") << QList<QByteArray>{"GET /zaznam/karlov HTTP/1.0\n\n"};
    QTest::newRow("empty lines before the request") << QList<QByteArray>{"\r\n\r\n", whole};
    // The address in the request line names no port, although the station listens on another than
    // HTTP's usual one, so the path alone must decide.
    QTest::newRow("absolute address, as to a proxy")
        << QList<QByteArray>{"GET http://127.0.0.1/zaznam/karlov HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"};
}

void tst_DemoStation::requestInPiecesIsAnswered()
{
    QFETCH(QList<QByteArray>, pieces);

    const RawAnswer answer = parseRaw(exchange(pieces));
    // The status line says HTTP/1.1 for the row that asks with HTTP/1.0 as well.
    QVERIFY2(answer.statusLine.startsWith("HTTP/1.1 200 "), answer.statusLine.constData());
    QVERIFY2(answer.body.startsWith("Praha-Karlov|"), answer.body.constData());
    QCOMPARE(answer.headers.value("content-length").toLongLong(), qlonglong(answer.body.size()));
}

void tst_DemoStation::clientsLeavingEarlyDoNotStopTheServer_data()
{
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("nothing said") << QByteArray();
    QTest::newRow("half a request line") << QByteArray("GET /zaz");
    QTest::newRow("headers never ended") << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    // Announces 100 bytes and sends 3, so the station is left waiting for a body when the client
    // goes.
    QTest::newRow("body cut short") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 100\r\n\r\nabc");
    QTest::newRow("webcam asked, answer not read") << QByteArray("GET /webcam.png HTTP/1.1\r\n\r\n");
}

void tst_DemoStation::clientsLeavingEarlyDoNotStopTheServer()
{
    QFETCH(QByteArray, sent);

    // Several rounds, so that something left behind by one broken connection can show itself in
    // the next.
    for (int round = 0; round < 5; ++round) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        QVERIFY(socket.waitForConnected(10000));
        if (!sent.isEmpty()) {
            socket.write(sent);
            QVERIFY(socket.waitForBytesWritten(10000));
        }
        // Drops the connection at once, without an orderly close and without reading an answer.
        socket.abort();
    }

    // Still there, and still answering in full.
    const Answer answer = get(url(QStringLiteral("/zaznam/snezka")));
    // Checked after the request on purpose: it ran the event loop, which QProcess needs to notice
    // that its process has ended.
    QCOMPARE(m_station->state(), QProcess::Running);
    QCOMPARE(answer.status, 200);
    QCOMPARE(QString::fromUtf8(answer.body).split(u'|').size(), 10);
}

void tst_DemoStation::thermometerListNamesServedStations()
{
    bool readable = false;
    const QList<ListEntry> entries = readList(QStringLiteral("tpl.ini"), &readable);
    QVERIFY(readable);

    // An empty or cut-off list would otherwise pass, as the loop would have little or nothing to
    // check.
    QVERIFY(entries.size() >= 3);
    for (const ListEntry &entry : entries) {
        // Must hold before local() is used, or the request would go to an address outside this
        // test's station.
        QVERIFY2(entry.parameters.startsWith(kDemoOrigin + QStringLiteral("zaznam/")), qPrintable(entry.parameters));
        const Answer answer = get(local(entry.parameters));
        QCOMPARE(answer.status, 200);
        // The list shows the name the station itself sends.
        QCOMPARE(QString::fromUtf8(answer.body).section(u'|', 0, 0), entry.name);
    }
}

void tst_DemoStation::pageListNamesServedPages()
{
    bool readable = false;
    const QList<ListEntry> entries = readList(QStringLiteral("pwc.ini"), &readable);
    QVERIFY(readable);
    QVERIFY(entries.size() >= 2);

    int webcams = 0;
    // Turns true at the first served page and stays so. A program page followed by a served one is
    // fine; another program page after that fails.
    bool stationPages = false;
    for (const ListEntry &entry : entries) {
        // The program's own pages come first, drawn by the program, not served.
        if (entry.parameters.startsWith(QStringLiteral("ovzdusak2:"))) {
            QVERIFY2(!stationPages, qPrintable(entry.parameters));
            continue;
        }
        stationPages = true;
        QVERIFY2(entry.parameters.startsWith(kDemoOrigin), qPrintable(entry.parameters));
        const Answer answer = get(local(entry.parameters));
        QCOMPARE(answer.status, 200);
        // The type decides what the address must deliver: a page when it is empty, otherwise a PNG
        // that can be decoded.
        if (entry.type.isEmpty()) {
            QCOMPARE(answer.contentType, QByteArray("text/html; charset=utf-8"));
        } else {
            ++webcams;
            QCOMPARE(answer.contentType, QByteArray("image/png"));
            QVERIFY(!QImage::fromData(answer.body, "PNG").isNull());
        }
    }
    QCOMPARE(webcams, 1);
}

// A core application is enough here, as decoding images with QImage needs no display.
QTEST_GUILESS_MAIN(tst_DemoStation)
#include "tst_demostation.moc"
