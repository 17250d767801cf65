#include "core/ExitStatus.h"
#include "tests/downloader/WindowReceiver.h"
#include "tests/downloader/ZdkProcess.h"
#include "tests/support/TestHttpServer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

QByteArray fixture(const QString &name)
{
    return fileBytes(QStringLiteral(TEST_DATA_DIR "/") + name);
}

// A whole answer as a server sends it, for headers the test server does not write.
QByteArray rawAnswer(const QByteArray &headers, const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\n" + headers + "Content-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

// A fixture as a source serves it now: every time in it moved by the same
// amount, so that its observation lies some minutes before now (after it,
// when negative) and zdk takes it as current.
struct Recent
{
    QByteArray body;
    QByteArray observedAt; // as the record's field 11 writes it
};

// `newest` is the observation's time as the fixture writes it: in UTC, or
// (Qt::LocalTime) in the station's local time, which zdk takes to be the
// computer's.
Recent recent(const QByteArray &fixture, const QDateTime &newest, int minutesAgo = 20)
{
    const bool local = newest.timeSpec() == Qt::LocalTime;
    // Times as the fixture writes them, without a zone.
    const auto written = [&](const QDateTime &at) {
        const QDateTime inClock = local ? at.toLocalTime() : at.toUTC();
        return QDateTime(inClock.date(), inClock.time(), Qt::UTC);
    };
    QDateTime target = written(QDateTime::currentDateTime().addSecs(-60 * minutesAgo));
    target.setTime(QTime(target.time().hour(), target.time().minute()));
    const qint64 shift = written(newest).secsTo(target);

    // A METAR file's line, a METAR day and time, ISO 8601 in JSON, realtime.txt.
    static const QRegularExpression times(
        QStringLiteral(R"((\d{4})/(\d\d)/(\d\d) (\d\d):(\d\d)|\b(\d\d)(\d\d)(\d\d)Z\b)"
                       R"(|(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d)(:(\d\d))?|(\d\d)/(\d\d)/(\d\d) (\d\d):(\d\d):(\d\d))"));
    const QString text = QString::fromUtf8(fixture);
    QString moved;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : times.globalMatch(text)) {
        const auto number = [&](int group) { return match.captured(group).toInt(); };
        const auto at = [&](int year, int month, int day, int hour, int minute, int second) {
            return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC).addSecs(shift);
        };
        QString replacement;
        if (match.capturedLength(1))
            replacement = at(number(1), number(2), number(3), number(4), number(5), 0).toString("yyyy/MM/dd HH:mm");
        else if (match.capturedLength(6))
            replacement = at(newest.date().year(), newest.date().month(), number(6), number(7), number(8), 0)
                              .toString("ddHHmm'Z'");
        else if (match.capturedLength(9))
            replacement = at(number(9), number(10), number(11), number(12), number(13), number(15))
                              .toString(match.capturedLength(14) ? "yyyy-MM-ddTHH:mm:ss" : "yyyy-MM-ddTHH:mm");
        else
            replacement = at(2000 + number(18), number(17), number(16), number(19), number(20), number(21))
                              .toString("dd/MM/yy HH:mm:ss");
        moved += text.mid(from, match.capturedStart() - from) + replacement;
        from = match.capturedEnd();
    }
    moved += text.mid(from);
    const QDateTime observed = written(newest).addSecs(shift);
    const QDateTime utc = local ? QDateTime(observed.date(), observed.time(), Qt::LocalTime).toUTC() : observed;
    return {moved.toUtf8(), utc.toString("yyyy-MM-ddTHH:mm:ss+00:00").toUtf8()};
}

QDateTime utcTime(const QByteArray &iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

Recent turanyMetar(int minutesAgo = 20)
{
    return recent(fixture(QStringLiteral("LKTB.TXT")), utcTime("2025-03-02T09:30:00Z"), minutesAgo);
}

Recent zlinForecast()
{
    // Its "current.time" is local, an hour ahead of UTC as utc_offset_seconds says.
    Recent forecast = recent(fixture(QStringLiteral("forecast-zlin.json")), utcTime("2025-03-02T10:00:00Z"));
    forecast.observedAt =
        utcTime(forecast.observedAt.chopped(6) + 'Z').addSecs(-3600).toString("yyyy-MM-ddTHH:mm:ss+00:00").toUtf8();
    return forecast;
}

Recent holesovTenMinutes()
{
    return recent(fixture(QStringLiteral("10m-0-20000-0-11518-20250302.json")), utcTime("2025-03-02T09:30:00Z"));
}

// What each fixture becomes, worked out by hand from the source's rules.
QByteArray turany(const Recent &metar)
{
    return "|290|5||zataženo|-1||Zdroj: NOAA National Weather Service||https://www.weather.gov/|" + metar.observedAt
        + "|||160";
}

QByteArray zlin(const Recent &forecast)
{
    return "|90|2||skoro jasno|8||Zdroj: Open-Meteo.com, CC BY 4.0, upraveno|Zítra bude zataženo se slabým deštěm, "
           "ráno kolem 3 °C, odpoledne kolem 6 °C, čerstvý vítr od západu.|https://open-meteo.com/|"
        + forecast.observedAt + "|5||0";
}

QByteArray holesov(const Recent &tenMinutes)
{
    return "0-20000-0-11518|270|7|||5||Zdroj: ČHMÚ, CC BY 4.0, upraveno||https://opendata.chmi.cz/|"
        + tenMinutes.observedAt + "|11||180";
}

// A body gzip-compressed, as a server sends it with Content-Encoding: gzip.
QByteArray gzipped(const QByteArray &body)
{
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("-n")});
    gzip.write(body);
    gzip.closeWriteChannel();
    gzip.waitForFinished();
    return gzip.readAllStandardOutput();
}

// A clientraw.txt of this moment, in the computer's local time, under a name.
Recent clientrawOfNow(const QByteArray &name)
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<QByteArray> values(40, "0.0");
    values[0] = "12345";
    values[1] = "5.8";
    values[2] = "9.7";
    values[3] = "292";
    values[4] = "-3.6";
    values[29] = now.toString("HH").toLatin1();
    values[30] = now.toString("mm").toLatin1();
    values[31] = now.toString("ss").toLatin1();
    values[32] = name;
    values[35] = QByteArray::number(now.date().day());
    values[36] = QByteArray::number(now.date().month());
    return {values.join(' '), now.toUTC().toString("yyyy-MM-ddTHH:mm:ss+00:00").toUtf8()};
}

// No display, no proxy, and a cache folder of its own: every run asks the
// server unless a test means it not to.
QProcessEnvironment runEnvironment(const QString &cacheFolder)
{
    QProcessEnvironment environment = environmentWithoutDisplay();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheFolder);
    for (const char *name : {"OVZDUSAK2_RECIPIENT", "OVZDUSAK2_STATION_NAME"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

QString firstLine(const QByteArray &text)
{
    return QString::fromUtf8(text).section(u'\n', 0, 0);
}

} // namespace

// The weather sources' own documents, fetched by the real zdk from a server
// on 127.0.0.1: what reaches the file or the window, the short forms, the
// kept answers and the contract with a viewer that starts zdk.
class tst_ZdkSources : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void answersBecomeRecords_data();
    void answersBecomeRecords();
    void windowTakesWeatherOnly_data();
    void windowTakesWeatherOnly();
    void weatherThatIsNotCurrentGoesNowhere_data();
    void weatherThatIsNotCurrentGoesNowhere();
    void shortFormsUseTheSettings_data();
    void shortFormsUseTheSettings();
    void airportsAndStationsGetTomorrowsForecast_data();
    void airportsAndStationsGetTomorrowsForecast();
    void refusedAddressSettingsStopTheRun_data();
    void refusedAddressSettingsStopTheRun();
    void answersAreKeptAsLongAsTheSourceAsks_data();
    void answersAreKeptAsLongAsTheSourceAsks();
    void messagesNameTheRealCause_data();
    void messagesNameTheRealCause();
    void viewerGetsNoBoxes_data();
    void viewerGetsNoBoxes();
    void recipientAloneTakesTheRecord_data();
    void recipientAloneTakesTheRecord();
    void noWindowForRecipientNone();
    void weatherModuleOnlyForSources_data();
    void weatherModuleOnlyForSources();

private:
    // Replaces the box program beside the copy with one that notes the box
    // it was asked to show and ends with the status it was given.
    bool probeBoxes();
    QString shownBoxFile() const { return m_zdk.filePath(QStringLiteral("zdk-box.shown")); }

    ZdkCopy m_zdk;
};

void tst_ZdkSources::initTestCase()
{
    QVERIFY(m_zdk.isValid());
}

void tst_ZdkSources::answersBecomeRecords_data()
{
    QTest::addColumn<int>("httpStatus");
    // A body to serve, or with raw set, the whole answer as sent.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("raw");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("stationName");
    QTest::addColumn<int>("fileLimit");
    QTest::addColumn<int>("status");
    // <host> stands for the server's host and port; null: no file is written.
    QTest::addColumn<QByteArray>("file");
    // What the first line on standard error says; empty: nothing is printed.
    QTest::addColumn<QString>("says");

    const Recent metar = turanyMetar();
    const Recent forecast = zlinForecast();
    const Recent clientraw = clientrawOfNow("Brno|1|2|3");
    const Recent realtime =
        recent(fixture(QStringLiteral("realtime.txt")), QDateTime(QDate(2025, 3, 2), QTime(10, 15), Qt::LocalTime));
    const QByteArray html = fixture(QStringLiteral("login.html"));
    const QByteArray record = fixture(QStringLiteral("record.txt"));
    const int done = int(ExitStatus::Done);
    const int fetchFailed = int(ExitStatus::FetchFailed);
    const QByteArray text = "text/plain";
    const QByteArray json = "application/json";

    QTest::newRow("METAR file") << 200 << metar.body << false << text << "" << 0 << done
                                << "Brno-Tuřany" + turany(metar) << "";
    QTest::newRow("METAR file under the list's name") << 200 << metar.body << false << text << "Letiště Tuřany" << 0
                                                      << done << "Letiště Tuřany" + turany(metar) << "";
    QTest::newRow("forecast for a place")
        << 200 << forecast.body << false << json << "Zlín" << 0 << done << "Zlín" + zlin(forecast) << "";
    QTest::newRow("national service's ten-minute values")
        << 200 << holesovTenMinutes().body << false << json << "" << 0 << done << holesov(holesovTenMinutes()) << "";
    QTest::newRow("station's own realtime.txt")
        << 200 << realtime.body << false << text << "Na kopci" << 0 << done
        << "Na kopci|0|2|||4||Zdroj: <host>||http://<host>/|" + realtime.observedAt + "|||90"
        << "";
    QTest::newRow("clientraw.txt whose name holds bars is read, not passed on")
        << 200 << clientraw.body << false << text << "" << 0 << done
        << "Brno123|158|3|||-4||Zdroj: <host>||http://<host>/|" + clientraw.observedAt + "|5||292"
        << "";
    QTest::newRow("a | record passes byte for byte, name and all")
        << 200 << record << false << text << "Jiné jméno" << 0 << done << record << "";
    QTest::newRow("an HTML page goes into the file as it came")
        << 200 << html << false << QByteArray("text/html; charset=utf-8") << "" << 0 << done << html << "";
    QTest::newRow("gzip-encoded METAR") << 0
                                        << rawAnswer("Content-Type: text/plain\r\nContent-Encoding: gzip\r\n",
                                                     gzipped(metar.body))
                                        << true << text << "" << 0 << done << "Brno-Tuřany" + turany(metar) << "";
    QTest::newRow("deflate-encoded METAR")
        << 0 << rawAnswer("Content-Type: text/plain\r\nContent-Encoding: deflate\r\n", qCompress(metar.body).mid(4))
        << true << text << "" << 0 << done << "Brno-Tuřany" + turany(metar) << "";
    QTest::newRow("a compressed bomb stops at the limit")
        << 0 << rawAnswer("Content-Encoding: gzip\r\n", fixture(QStringLiteral("bomb-4MiB.gz"))) << true << text << ""
        << (1 << 20) << fetchFailed << QByteArray() << "nelze zapsat do souboru: je větší než 1 MiB.";
    // The HTTP message is whole by its length; only the stream tells it is not.
    const QString damaged = QStringLiteral("odpověď serveru přišla zkrácená nebo poškozená");
    const QByteArray gzipMetar = fixture(QStringLiteral("LKTB.TXT.gz"));
    QTest::newRow("gzip-encoded METAR cut short")
        << 0 << rawAnswer("Content-Type: text/plain\r\nContent-Encoding: gzip\r\n", gzipMetar.chopped(5)) << true
        << text << "" << 0 << fetchFailed << QByteArray() << damaged;
    QTest::newRow("gzip-encoded METAR with garbage after it")
        << 0 << rawAnswer("Content-Type: text/plain\r\nContent-Encoding: gzip\r\n", gzipMetar + "<br>") << true
        << text << "" << 0 << fetchFailed << QByteArray() << damaged;
    QTest::newRow("an encoding that cannot be undone")
        << 0 << rawAnswer("Content-Encoding: gzip\r\n", "this is no gzip at all") << true << text << "" << 0
        << fetchFailed << QByteArray() << damaged;
    QTest::newRow("an encoding that was not offered")
        << 0 << rawAnswer("Content-Encoding: br\r\n", "\x1b\x03") << true << text << "" << 0 << fetchFailed
        << QByteArray() << damaged;
    QTest::newRow("too many requests") << 429 << QByteArray("Too Many Requests") << false << text << "" << 0
                                       << int(ExitStatus::NotDelivered) << QByteArray()
                                       << "server žádá, aby se ho tento počítač ptal méně často (HTTP 429).";
    const QString notHttp = QStringLiteral("server neodpověděl protokolem HTTP");
    QTest::newRow("an HTTP/0.9 answer") << 0 << metar.body << true << text << "" << 0 << fetchFailed << QByteArray()
                                        << notHttp;
    QTest::newRow("binary data instead of HTTP") << 0 << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << true << text
                                                 << "" << 0 << fetchFailed << QByteArray() << notHttp;
}

void tst_ZdkSources::answersBecomeRecords()
{
    QFETCH(int, httpStatus);
    QFETCH(QByteArray, answer);
    QFETCH(bool, raw);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, stationName);
    QFETCH(int, fileLimit);
    QFETCH(int, status);
    QFETCH(QByteArray, file);
    QFETCH(QString, says);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    if (raw)
        server.answerRaw(QStringLiteral("/pocasi"), answer);
    else
        server.route(QStringLiteral("/pocasi"), httpStatus, answer, contentType);
    QVERIFY(m_zdk.writeSettings({}));
    QProcessEnvironment environment = runEnvironment(dir.filePath(QStringLiteral("cache")));
    if (!stationName.isEmpty())
        environment.insert(QStringLiteral("OVZDUSAK2_STATION_NAME"), stationName);
    if (fileLimit)
        environment.insert(QStringLiteral("ZDK_FILE_LIMIT_BYTES"), QString::number(fileLimit));
    const QString path = dir.filePath(QStringLiteral("pocasi.txt"));

    const ZdkRun run = runZdk(m_zdk, {server.url(QStringLiteral("/pocasi")), "W", path}, environment);
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == status, run.err.constData());
    if (says.isEmpty())
        QCOMPARE(run.err, QByteArray());
    else
        QVERIFY2(firstLine(run.err).contains(says), run.err.constData());
    QCOMPARE(QFile::exists(path), !file.isNull());
    if (!file.isNull())
        QCOMPARE(fileBytes(path), QByteArray(file).replace("<host>", "127.0.0.1:" + QByteArray::number(server.port())));

    // Polite to every source: it says who asks, and takes compressed answers
    // in the codings it checks.
    QCOMPARE(server.headerValues("User-Agent"), QList<QByteArray>{"Ovzdusak2/1.0"});
    QCOMPARE(server.headerValues("Accept-Encoding"), QList<QByteArray>{"gzip, deflate"});
}

void tst_ZdkSources::windowTakesWeatherOnly_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    // What the window receives; empty: nothing.
    QTest::addColumn<QString>("received");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");

    const Recent metar = turanyMetar();
    QTest::newRow("METAR file becomes the record")
        << metar.body << QByteArray("text/plain") << QString::fromUtf8("Brno-Tuřany" + turany(metar))
        << int(ExitStatus::Done) << "";
    QTest::newRow("a | record as it came") << QByteArray("Stanice na kopci|90|2||jasno|3") << QByteArray("text/plain")
                                           << "Stanice na kopci|90|2||jasno|3" << int(ExitStatus::Done) << "";
    const int notWeather = int(ExitStatus::NotWeather);
    QTest::newRow("a login page is refused")
        << fixture(QStringLiteral("login.html")) << QByteArray("text/html; charset=utf-8") << "" << notWeather
        << "nepřišel záznam počasí. Místo údajů o počasí přišla stránka HTML „Přihlášení do sítě“";
    QTest::newRow("a picture is refused") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                          << QByteArray("image/png") << "" << notWeather
                                          << "Místo údajů o počasí přišla binární data (image/png)";
    QTest::newRow("a plain text is refused") << QByteArray("Brno;12,5;SZ") << QByteArray("text/plain") << ""
                                             << notWeather << "Místo údajů o počasí přišel text neznámého tvaru";
    // Cut at the zero byte, the rest would be read as a report without its
    // clouds and temperature; whole, it is no text.
    QTest::newRow("a zero byte inside a METAR")
        << QByteArray(metar.body)
               .replace("BKN012",
                        QByteArray("BKN0\0"
                                   "12",
                                   7))
        << QByteArray("text/plain") << "" << notWeather << "Místo údajů o počasí přišla binární data (text/plain)";
}

void tst_ZdkSources::windowTakesWeatherOnly()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, received);
    QFETCH(int, status);
    QFETCH(QString, says);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString caption = QStringLiteral("Oš%1 počasí").arg(uniqueTag());
    Receiver receiver(caption, QStringLiteral("Pocasi"), dir.filePath(QStringLiteral("log.txt")));
    QVERIFY(receiver.waitUntilReady());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/pocasi"), 200, body, contentType);
    QVERIFY(m_zdk.writeSettings({{"Program", caption}}));
    const QString path = dir.filePath(QStringLiteral("fallback.txt"));

    const QString address = server.url(QStringLiteral("/pocasi"));
    const ZdkRun run = runZdk(m_zdk, {address, "W", path}, runEnvironment(dir.filePath(QStringLiteral("cache"))));
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == status, run.err.constData());
    QCOMPARE(receiver.received(), received.isEmpty() ? QStringList() : QStringList{received});
    QVERIFY(!QFile::exists(path));
    if (says.isEmpty()) {
        QCOMPARE(run.err, QByteArray());
        return;
    }
    const QString line = firstLine(run.err);
    QVERIFY2(line.startsWith(QStringLiteral("ZDK: Z adresy ") + address), qPrintable(line));
    QVERIFY2(line.contains(says), qPrintable(line));
    QVERIFY2(line.endsWith(QStringLiteral("Zkontrolujte adresu stanice.")), qPrintable(line));
}

void tst_ZdkSources::weatherThatIsNotCurrentGoesNowhere_data()
{
    // For a window by its caption, else for OVZDUSAK2_RECIPIENT=none and the file.
    QTest::addColumn<bool>("forWindow");
    QTest::addColumn<int>("minutesAgo");
    // What the message says before and after how old it is.
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("then");

    const QString tooOld = QStringLiteral("nepřišlo současné počasí. Přišla zpráva METAR s údaji změřenými před 4 h");
    const QString olderThanThreeHours =
        QStringLiteral("; za současné počasí se nevydávají údaje starší než 3 hodiny. Nic se nepředalo ani nezapsalo.");
    QTest::newRow("four hours old, for a window") << true << 4 * 60 << tooOld << olderThanThreeHours;
    QTest::newRow("four hours old, for the file") << false << 4 * 60 << tooOld << olderThanThreeHours;
    QTest::newRow("half an hour ahead, for the file")
        << false << -30 << "nepřišlo současné počasí. Přišla zpráva METAR s časem měření o "
        << " min v budoucnosti; zkontrolujte datum a čas tohoto počítače i zdroje. Nic se nepředalo ani nezapsalo.";
}

// A station that stopped sending, a kept answer, a wrong clock: old weather
// must not stand for the weather now, in a window or anywhere else.
void tst_ZdkSources::weatherThatIsNotCurrentGoesNowhere()
{
    QFETCH(bool, forWindow);
    QFETCH(int, minutesAgo);
    QFETCH(QString, says);
    QFETCH(QString, then);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString caption = QStringLiteral("Oš%1 staré").arg(uniqueTag());
    Receiver receiver(caption, QStringLiteral("Pocasi"), dir.filePath(QStringLiteral("log.txt")));
    QVERIFY(receiver.waitUntilReady());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/metar"), 200, turanyMetar(minutesAgo).body);
    QVERIFY(m_zdk.writeSettings({{"Program", caption}}));
    QProcessEnvironment environment = runEnvironment(dir.filePath(QStringLiteral("cache")));
    if (!forWindow)
        environment.insert(QStringLiteral("OVZDUSAK2_RECIPIENT"), QStringLiteral("none"));
    const QString path = dir.filePath(QStringLiteral("pocasi.txt"));

    const QString address = server.url(QStringLiteral("/metar"));
    const ZdkRun run = runZdk(m_zdk, {address, "W", path}, environment);
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == int(ExitStatus::NotCurrent), run.err.constData());
    QCOMPARE(receiver.received(), QStringList());
    QVERIFY(!QFile::exists(path));
    const QString line = firstLine(run.err);
    QVERIFY2(line.startsWith(QStringLiteral("ZDK: Z adresy ") + address + u' ' + says), qPrintable(line));
    QVERIFY2(line.endsWith(then), qPrintable(line));
}

void tst_ZdkSources::shortFormsUseTheSettings_data()
{
    QTest::addColumn<QString>("shortForm");
    QTest::addColumn<QString>("key");
    // <server> stands for the test server's address.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("servedAt");
    QTest::addColumn<QByteArray>("served");
    // The request's path and query; <date> stands for today's UTC day.
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QByteArray>("file");

    const Recent metar = turanyMetar();
    const Recent forecast = zlinForecast();
    const Recent tenMinutes = holesovTenMinutes();
    QTest::newRow("METAR station in small letters") << "metar:lktb"
                                                    << "MetarAddress"
                                                    << "<server>/metar/{icao}.TXT"
                                                    << "/metar/LKTB.TXT" << metar.body << "/metar/LKTB.TXT"
                                                    << "Brno-Tuřany" + turany(metar);
    QTest::newRow("place by its coordinates")
        << "poloha:49.22,17.66"
        << "ForecastAddress"
        << "<server>/predpoved?lat={latitude}&lon={longitude}"
        << "/predpoved" << forecast.body << "/predpoved?lat=49.22&lon=17.66" << zlin(forecast);
    QTest::newRow("national station by its id") << "CHMU:0-20000-0-11518"
                                                << "StationDataAddress"
                                                << "<server>/cz/10m-{station}.json?den={date}"
                                                << "/cz/10m-0-20000-0-11518.json" << tenMinutes.body
                                                << "/cz/10m-0-20000-0-11518.json?den=<date>" << holesov(tenMinutes);
}

void tst_ZdkSources::shortFormsUseTheSettings()
{
    QFETCH(QString, shortForm);
    QFETCH(QString, key);
    QFETCH(QString, address);
    QFETCH(QString, servedAt);
    QFETCH(QByteArray, served);
    QFETCH(QString, requested);
    QFETCH(QByteArray, file);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(servedAt, 200, served, "text/plain");
    // The forecast an airport's or a station's record asks for is not served: the record goes without it.
    QList<QPair<QString, QString>> settings{{key, address.replace(QStringLiteral("<server>"), server.url(QString()))}};
    for (const auto &[other, value] : {std::pair{"ForecastAddress", "/zitra?lat={latitude}&lon={longitude}"},
                                       std::pair{"StationListAddress", "/meta1-{date}.json"}}) {
        if (key != QLatin1String(other))
            settings.append({QLatin1String(other), server.url(QLatin1String(value))});
    }
    QVERIFY(m_zdk.writeSettings(settings));
    const QString path = dir.filePath(QStringLiteral("pocasi.txt"));

    const QString before = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd"));
    const ZdkRun run = runZdk(m_zdk, {shortForm, "W", path}, runEnvironment(dir.filePath(QStringLiteral("cache"))));
    const QString after = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd"));
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == int(ExitStatus::Done), run.err.constData());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(fileBytes(path), file);
    const QStringList paths = server.requestedPaths();
    QVERIFY(!paths.isEmpty());
    // The run may have crossed midnight.
    QVERIFY2(paths[0] == QString(requested).replace(QStringLiteral("<date>"), before)
                 || paths[0] == QString(requested).replace(QStringLiteral("<date>"), after),
             qPrintable(paths[0]));
}

void tst_ZdkSources::airportsAndStationsGetTomorrowsForecast_data()
{
    QTest::addColumn<QString>("shortForm");
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<bool>("forecastServed");
    // The forecast's request, asked for the station's place.
    QTest::addColumn<QString>("forecastAsked");
    QTest::addColumn<QByteArray>("record");

    const Recent metar = turanyMetar();
    const Recent tenMinutes = holesovTenMinutes();
    const QByteArray sentence = "Zítra bude zataženo se slabým deštěm, ráno kolem 3 °C, odpoledne kolem 6 °C, "
                                "čerstvý vítr od západu.";
    const auto withSentence = [&](QByteArray record) {
        QList<QByteArray> fields = record.split('|');
        fields[8] = sentence;
        return fields.join('|');
    };
    // Brno-Tuřany's reference point, and Praha-Karlov's place in the station list.
    QTest::newRow("an airport") << "metar:LKTB" << metar.body << true << "/zitra?lat=49.1514&lon=16.6939&forecast_days=2"
                                << withSentence("Brno-Tuřany" + turany(metar));
    QTest::newRow("a national station") << "chmu:0-20000-0-11518" << tenMinutes.body << true
                                        << "/zitra?lat=50.0692&lon=14.4181&forecast_days=2" << withSentence(holesov(tenMinutes));
    QTest::newRow("no forecast: the reading goes without it")
        << "metar:LKTB" << metar.body << false << "/zitra?lat=49.1514&lon=16.6939&forecast_days=2" << "Brno-Tuřany" + turany(metar);
}

// METAR and the national stations have no forecast; the record gets
// tomorrow's sentence from the forecast API at the station's place.
void tst_ZdkSources::airportsAndStationsGetTomorrowsForecast()
{
    QFETCH(QString, shortForm);
    QFETCH(QByteArray, served);
    QFETCH(bool, forecastServed);
    QFETCH(QString, forecastAsked);
    QFETCH(QByteArray, record);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/metar/LKTB.TXT"), 200, served, "text/plain");
    server.route(QStringLiteral("/10m.json"), 200, served, "application/json");
    server.route(QStringLiteral("/meta1.json"), 200, fixture(QStringLiteral("meta1.json")), "application/json");
    if (forecastServed)
        server.route(QStringLiteral("/zitra"), 200, zlinForecast().body, "application/json");
    QVERIFY(m_zdk.writeSettings({{"MetarAddress", server.url(QStringLiteral("/metar/{icao}.TXT"))},
                                 {"StationDataAddress", server.url(QStringLiteral("/10m.json?s={station}&d={date}"))},
                                 {"StationListAddress", server.url(QStringLiteral("/meta1.json?d={date}"))},
                                 {"ForecastAddress", server.url(QStringLiteral("/zitra?lat={latitude}&lon={longitude}"))}}));
    const QString path = dir.filePath(QStringLiteral("pocasi.txt"));
    const ZdkRun run = runZdk(m_zdk, {shortForm, "W", path}, runEnvironment(dir.filePath(QStringLiteral("cache"))));
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == int(ExitStatus::Done), run.err.constData());
    QCOMPARE(fileBytes(path), record);
    QVERIFY2(server.requestedPaths().contains(forecastAsked), qPrintable(server.requestedPaths().join(u' ')));
}

void tst_ZdkSources::refusedAddressSettingsStopTheRun_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("marks");

    QTest::newRow("not a web address") << "StationListAddress" << "ftp://127.0.0.1/meta1-{date}.json" << "{date}";
    QTest::newRow("a mark missing") << "ForecastAddress" << "http://127.0.0.1/predpoved?lat={latitude}"
                                    << "{latitude} a {longitude}";
    QTest::newRow("key in other letters, unused by the short form")
        << "placesearchaddress" << "http://127.0.0.1/hledej" << "{name}";
    QTest::newRow("warnings not on the web") << "WarningsAddress" << "file:///tmp/vystrahy.xml" << "";
}

// The file is wrong, whichever short form or address the run was given: it
// says so before anything is fetched.
void tst_ZdkSources::refusedAddressSettingsStopTheRun()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, marks);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/metar/LKTB.TXT"), 200, fixture(QStringLiteral("LKTB.TXT")));
    QVERIFY(m_zdk.writeSettings({{"MetarAddress", server.url(QStringLiteral("/metar/{icao}.TXT"))}, {key, value}}));
    const QString path = dir.filePath(QStringLiteral("pocasi.txt"));

    const ZdkRun run = runZdk(m_zdk, {"metar:LKTB", "W", path}, runEnvironment(dir.filePath(QStringLiteral("cache"))));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::SettingsUnreadable));
    const QString canonicalKey = key == u"placesearchaddress" ? QStringLiteral("PlaceSearchAddress") : key;
    const QString withMarks = marks.isEmpty() ? QString() : QStringLiteral(" se značkami ") + marks;
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("ZDK: Nastavení %1 v souboru „%2“ nelze použít: musí to být adresa http:// nebo https://"
                            "%3. Opravte ho, nebo ho smažte; pak platí adresa, kterou ZDK zná.\n")
                 .arg(canonicalKey, m_zdk.settingsPath(), withMarks));
    QCOMPARE(server.requestedPaths(), QStringList());
    QVERIFY(!QFile::exists(path));
}

void tst_ZdkSources::answersAreKeptAsLongAsTheSourceAsks_data()
{
    QTest::addColumn<QByteArray>("body");
    // How long before the second run the first answer came, in minutes; negative: in the future.
    QTest::addColumn<int>("ageMinutes");
    QTest::addColumn<int>("requests");

    const QByteArray metar = turanyMetar().body;
    const QByteArray forecast = zlinForecast().body;
    QTest::newRow("METAR within its 30 minutes") << metar << 29 << 1;
    QTest::newRow("METAR after its 30 minutes") << metar << 31 << 2;
    QTest::newRow("forecast within its 15 minutes") << forecast << 14 << 1;
    QTest::newRow("forecast after its 15 minutes") << forecast << 16 << 2;
    QTest::newRow("a clock set back asks again") << metar << -60 << 2;
    QTest::newRow("a | record is asked for every time") << fixture(QStringLiteral("record.txt")) << 0 << 2;
    QTest::newRow("an HTML page is never kept") << fixture(QStringLiteral("login.html")) << 0 << 2;
}

void tst_ZdkSources::answersAreKeptAsLongAsTheSourceAsks()
{
    QFETCH(QByteArray, body);
    QFETCH(int, ageMinutes);
    QFETCH(int, requests);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/pocasi"), 200, body, "text/plain");
    QVERIFY(m_zdk.writeSettings({}));
    const QProcessEnvironment environment = runEnvironment(dir.filePath(QStringLiteral("cache")));
    const QString first = dir.filePath(QStringLiteral("prvni.txt"));
    const QString second = dir.filePath(QStringLiteral("druhy.txt"));

    const ZdkRun run = runZdk(m_zdk, {server.url(QStringLiteral("/pocasi")), "W", first}, environment);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::Done));
    QDir cache(dir.filePath(QStringLiteral("cache/ovzdusak2")));
    const QStringList kept = cache.entryList(QDir::Files);
    QCOMPARE(kept.size(), requests == 1 || ageMinutes != 0 ? 1 : 0);
    for (const QString &name : kept) {
        // One safe name per address, in a folder of the user's own.
        QVERIFY2(QRegularExpression(QStringLiteral("^answer-[0-9a-f]{16}$")).match(name).hasMatch(), qPrintable(name));
        QFile file(cache.filePath(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60 * ageMinutes),
                                 QFileDevice::FileModificationTime));
    }

    const ZdkRun again = runZdk(m_zdk, {server.url(QStringLiteral("/pocasi")), "W", second}, environment);
    QVERIFY(again.finished);
    QCOMPARE(again.exitCode, int(ExitStatus::Done));
    QCOMPARE(server.requestedPaths().size(), requests);
    QCOMPARE(fileBytes(second), fileBytes(first));
}

void tst_ZdkSources::messagesNameTheRealCause_data()
{
    QTest::addColumn<QString>("address");
    // The proxy: <silent> stands for a server that takes requests and never answers.
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");

    const int failed = int(ExitStatus::FetchFailed);
    QTest::newRow("a blank in the address")
        << "<server>/moje stanice.txt" << "" << failed
        << "Adresu „<server>/moje stanice.txt“ nelze stáhnout: obsahuje mezeru. Mezeru v adrese zapište jako %20, "
           "jinak adresu opravte.";
    QTest::newRow("a line break in the address")
        << "<server>/zaznam\r\nX-Navic: 1" << "" << failed
        << "Adresu „<server>/zaznam\\r\\nX-Navic: 1“ nelze stáhnout: obsahuje konec řádku. Zkontrolujte adresu "
           "v seznamu stanic; musí být celá na jednom řádku.";
    QTest::newRow("a proxy that does not answer")
        << "http://stanice.example.org/zaznam" << "<silent>" << failed
        << "Záznam z http://stanice.example.org/zaznam nelze stáhnout: přes proxy server <silent> nepřišla včas "
           "odpověď; neodpověděl buď on, nebo server za ním. Zkontrolujte IP a Port v zdk.ini, zda proxy server "
           "běží, a adresu.";
    QTest::newRow("a short form with a wrong value")
        << "metar:LK" << "" << failed
        << "Zkratku „metar:LK“ nelze převést na adresu. Za metar: patří kód letiště ze čtyř znaků, např. metar:LKPR.";
}

void tst_ZdkSources::messagesNameTheRealCause()
{
    QFETCH(QString, address);
    QFETCH(QString, ip);
    QFETCH(int, status);
    QFETCH(QString, says);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, "Kopec|90|1||jasno|4");
    TestHttpServer silent;
    QVERIFY(silent.port());
    silent.silence(QStringLiteral("/zaznam"));
    const QString silentProxy = QStringLiteral("127.0.0.1:%1").arg(silent.port());
    for (QString *text : {&address, &ip, &says}) {
        text->replace(QStringLiteral("<server>"), server.url(QString()));
        text->replace(QStringLiteral("<silent>"), silentProxy);
    }
    QVERIFY(m_zdk.writeSettings({{"IP", ip}}));
    QProcessEnvironment environment = runEnvironment(dir.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("ZDK_TRANSFER_TIMEOUT_MS"), QStringLiteral("400"));
    const QString path = dir.filePath(QStringLiteral("pocasi.txt"));

    const ZdkRun run = runZdk(m_zdk, {address, "W", path}, environment);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, status);
    QCOMPARE(firstLine(run.err), QStringLiteral("ZDK: ") + says);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(server.requestedPaths(), QStringList());
}

bool tst_ZdkSources::probeBoxes()
{
    const QString box = m_zdk.filePath(QStringLiteral("zdk-box"));
    QFile::remove(box);
    QFile::remove(shownBoxFile());
    QFile script(box);
    // Started as "<zdk> <icon> <title> <text> <status>"; the shell puts the script's own path first.
    return script.open(QIODevice::WriteOnly)
        && script.write("#!/bin/sh\nprintf '%s' \"$3\" > \"$0.shown\"\nexit \"$4\"\n") > 0
        && script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void tst_ZdkSources::viewerGetsNoBoxes_data()
{
    // Null: OVZDUSAK2_RECIPIENT unset.
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("box");

    const QString silent = QStringLiteral("<silent>");
    const int failed = int(ExitStatus::FetchFailed);
    // The probe itself: from a terminal, a failure comes in a box.
    QTest::newRow("from a terminal, a box") << QString() << QStringList{silent} << failed << true;
    QTest::newRow("for a viewer's window, no box") << ":1.4242" << QStringList{silent} << failed << false;
    QTest::newRow("for no window, no box") << "none" << QStringList{silent, "W", "<dir>/x"} << failed << false;
    QTest::newRow("version for a viewer, no box") << "none" << QStringList{"ver"} << int(ExitStatus::Done) << false;
    QTest::newRow("a recipient that is no bus name") << "okno 7" << QStringList{silent} << int(ExitStatus::DeliveryFailed)
                                                     << false;
}

// With OVZDUSAK2_RECIPIENT set, a viewer waits for zdk: it ends at once with
// its status and a one-line Czech message on standard error, and never
// becomes the box program, also in a graphical session.
void tst_ZdkSources::viewerGetsNoBoxes()
{
    QFETCH(QString, recipient);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(bool, box);

    QVERIFY(probeBoxes());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer silentServer;
    QVERIFY(silentServer.port());
    const QString silentAddress = QStringLiteral("http://127.0.0.1:%1/zaznam").arg(silentServer.port());
    silentServer.silence(QStringLiteral("/zaznam"));
    arguments.replaceInStrings(QStringLiteral("<silent>"), silentAddress);
    arguments.replaceInStrings(QStringLiteral("<dir>"), dir.path());
    QVERIFY(m_zdk.writeSettings({}));
    QProcessEnvironment environment = runEnvironment(dir.filePath(QStringLiteral("cache")));
    // A graphical session as far as zdk can tell: it would show its boxes.
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":77"));
    environment.insert(QStringLiteral("ZDK_TRANSFER_TIMEOUT_MS"), QStringLiteral("300"));
    if (!recipient.isNull())
        environment.insert(QStringLiteral("OVZDUSAK2_RECIPIENT"), recipient);

    const ZdkRun run = runZdk(m_zdk, arguments, environment);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, status);
    QCOMPARE(QFile::exists(shownBoxFile()), box);
    if (status == int(ExitStatus::Done)) {
        QCOMPARE(run.out, QByteArray("Verze: 1.0\nBuild: 0001\n"));
        return;
    }
    const QString line = firstLine(run.err);
    QVERIFY2(line.startsWith(QStringLiteral("ZDK: Záznam ")) && line.endsWith(u'.'), qPrintable(line));
    if (status == int(ExitStatus::FetchFailed))
        QVERIFY2(line.contains(silentAddress + QStringLiteral(" nelze stáhnout: server neodpověděl včas.")),
                 qPrintable(line));
    else
        QVERIFY2(line.contains(QStringLiteral("OVZDUSAK2_RECIPIENT má hodnotu „okno 7“")), qPrintable(line));
    if (box)
        QCOMPARE(QString::fromUtf8(fileBytes(shownBoxFile())), line.mid(5));
    // Nothing was fetched for a recipient that cannot take the record.
    if (status == int(ExitStatus::DeliveryFailed))
        QCOMPARE(silentServer.requestedPaths(), QStringList());
}

void tst_ZdkSources::recipientAloneTakesTheRecord_data()
{
    // Which receiver the variable names, and how: by its unique name or the
    // name it owns; -1 names one nobody has.
    QTest::addColumn<int>("named");
    QTest::addColumn<bool>("uniqueName");
    QTest::addColumn<int>("status");

    QTest::newRow("the first by its unique name") << 0 << true << int(ExitStatus::Done);
    QTest::newRow("the second by its unique name") << 1 << true << int(ExitStatus::Done);
    QTest::newRow("the second by the name it owns") << 1 << false << int(ExitStatus::Done);
    QTest::newRow("a viewer that has ended") << -1 << true << int(ExitStatus::DeliveryFailed);
}

// Two copies of a viewer with the same caption: the record goes to the copy
// that started zdk, whatever the caption search would choose, and nowhere
// else when that copy is gone. The caption and the Program setting play no part.
void tst_ZdkSources::recipientAloneTakesTheRecord()
{
    QFETCH(int, named);
    QFETCH(bool, uniqueName);
    QFETCH(int, status);

    QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "this test needs a session bus");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString caption = QStringLiteral("Oš%1 kopie").arg(uniqueTag());
    Receiver first(caption, QStringLiteral("Pocasi"), dir.filePath(QStringLiteral("first.txt")));
    Receiver second(caption, QStringLiteral("Pocasi"), dir.filePath(QStringLiteral("second.txt")));
    QVERIFY(first.waitUntilReady());
    QVERIFY(second.waitUntilReady());
    QString recipient = QStringLiteral(":1.999999");
    if (named >= 0) {
        const Receiver &receiver = named == 0 ? first : second;
        recipient = uniqueName ? QDBusConnection::sessionBus().interface()->serviceOwner(receiver.ownedName()).value()
                               : receiver.ownedName();
        QVERIFY(!recipient.isEmpty());
    }

    TestHttpServer server;
    QVERIFY(server.port());
    const Recent metar = turanyMetar();
    server.route(QStringLiteral("/metar"), 200, metar.body);
    QVERIFY(m_zdk.writeSettings({}));
    QProcessEnvironment environment = runEnvironment(dir.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("OVZDUSAK2_RECIPIENT"), recipient);
    environment.insert(QStringLiteral("OVZDUSAK2_STATION_NAME"), QStringLiteral("Tuřany"));
    const QString path = dir.filePath(QStringLiteral("pocasi.txt"));

    const ZdkRun run = runZdk(m_zdk, {server.url(QStringLiteral("/metar")), "W", path}, environment);
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == status, run.err.constData());
    const QStringList record{QString::fromUtf8("Tuřany" + turany(metar))};
    QCOMPARE(first.received(), named == 0 ? record : QStringList());
    QCOMPARE(second.received(), named == 1 ? record : QStringList());
    QVERIFY(!QFile::exists(path));
    if (status == int(ExitStatus::Done)) {
        QCOMPARE(run.err, QByteArray());
        return;
    }
    QCOMPARE(firstLine(run.err),
             QStringLiteral("ZDK: Záznam nebyl předán: program %1, který o něj požádal, už na sběrnici sezení není, "
                            "nebo nenabízí pole „Pocasi“. Do souboru ani do schránky se nic nezapsalo.")
                 .arg(recipient));
}

// OVZDUSAK2_RECIPIENT=none: the record goes to the file alone, although a
// window that would take it waits, and no box is shown.
void tst_ZdkSources::noWindowForRecipientNone()
{
    QVERIFY(probeBoxes());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString caption = QStringLiteral("Oš%1 nikam").arg(uniqueTag());
    Receiver receiver(caption, QStringLiteral("Pocasi"), dir.filePath(QStringLiteral("log.txt")));
    QVERIFY(receiver.waitUntilReady());
    TestHttpServer server;
    QVERIFY(server.port());
    const Recent metar = turanyMetar();
    server.route(QStringLiteral("/metar"), 200, metar.body);
    QVERIFY(m_zdk.writeSettings({{"Program", caption}}));
    QProcessEnvironment environment = runEnvironment(dir.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("OVZDUSAK2_RECIPIENT"), QStringLiteral("none"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":77"));
    const QString path = dir.filePath(QStringLiteral("pocasi.txt"));

    const ZdkRun run = runZdk(m_zdk, {server.url(QStringLiteral("/metar")), "W", path}, environment);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::Done));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(fileBytes(path), "Brno-Tuřany" + turany(metar));
    QCOMPARE(receiver.received(), QStringList());
    QVERIFY(!QFile::exists(shownBoxFile()));

    // The same run without the variable hands the record to the window.
    environment.remove(QStringLiteral("OVZDUSAK2_RECIPIENT"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache2")));
    const ZdkRun control = runZdk(m_zdk, {server.url(QStringLiteral("/metar")), "W", path}, environment);
    QVERIFY(control.finished);
    QCOMPARE(control.exitCode, int(ExitStatus::Done));
    QCOMPARE(receiver.received(), QStringList{QString::fromUtf8("Brno-Tuřany" + turany(metar))});
}

void tst_ZdkSources::weatherModuleOnlyForSources_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    QTest::newRow("a | record passes without it") << fixture(QStringLiteral("record.txt")) << int(ExitStatus::Done);
    QTest::newRow("a METAR file needs it") << fixture(QStringLiteral("LKTB.TXT")) << int(ExitStatus::PartMissing);
}

// A copy of zdk without zdk-weather.so beside it: a record still passes (the
// module is not loaded for it), a source's document is refused with a
// message that names the missing part.
void tst_ZdkSources::weatherModuleOnlyForSources()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);

    ZdkCopy bare;
    QVERIFY(bare.isValid());
    QVERIFY(QFile::remove(bare.filePath(QStringLiteral("zdk-weather.so"))));
    QVERIFY(bare.writeSettings({}));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/pocasi"), 200, body);
    const QString path = dir.filePath(QStringLiteral("pocasi.txt"));

    const ZdkRun run = runZdk(bare, {server.url(QStringLiteral("/pocasi")), "W", path},
                              runEnvironment(dir.filePath(QStringLiteral("cache"))));
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == status, run.err.constData());
    if (status == int(ExitStatus::Done)) {
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(fileBytes(path), body);
        return;
    }
    QCOMPARE(firstLine(run.err), QStringLiteral("ZDK: Odpověď nelze převést na záznam: chybí část ZDK, zdk-weather.so, "
                                                "nebo ji nelze načíst. Přeinstalujte program, nebo ji zkopírujte "
                                                "vedle zdk."));
    QVERIFY2(run.err.contains("podrobnosti: ") && run.err.contains("zdk-weather.so"), run.err.constData());
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(tst_ZdkSources)
#include "tst_zdk_sources.moc"
