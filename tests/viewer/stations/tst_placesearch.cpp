/*
 * Runs PlaceSearch against a downloader process and checks the one signal that ends a search, with
 * its places or its sentence for the user. init() points a copy of the downloader at a local HTTP
 * server; a test then routes an answer, silences the server, takes it down or puts a shell script
 * in the downloader's place. The search() helpers turn the outcome into one line of text, so that
 * a test compares a single string. Tests of cancelling and of the time limit also check that the
 * process itself is gone.
 */
#include "viewer/stations/PlaceSearch.h"

#include "tests/downloader/ZdkProcess.h"
#include "tests/support/EventLoop.h"
#include "tests/support/Processes.h"
#include "tests/support/TestHttpServer.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// A file that cannot be opened gives empty bytes and no failure here; it shows when the search's
// outcome is compared.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kSearchPath = QStringLiteral("/v1/search");

// "Vsetín|Okres Vsetín|Zlínský kraj|Česko|CZ|49.33871|17.99619"
QString placeText(const core::weather::Place &place)
{
    // Five fixed decimals turn 18 into 18.00000, and a missing district leaves two bars side by
    // side, so the fields keep their places.
    return QStringList{QString::fromStdString(place.name),        QString::fromStdString(place.district),
                       QString::fromStdString(place.region),      QString::fromStdString(place.country),
                       QString::fromStdString(place.countryCode), QString::number(place.latitude, 'f', 5),
                       QString::number(place.longitude, 'f', 5)}
        .join(u'|');
}

// A window published on the session bus whose caption and edit are the ones
// the downloader's settings name: where a record would be delivered.
class Receiver
{
public:
    // The path goes to the process as its log and is kept for received(), which is how the test
    // learns what was delivered.
    explicit Receiver(const QString &logPath) : m_logPath(logPath)
    {
        m_process.start(QStringLiteral(TEST_BIN_DIR "/window-publisher"),
                        {QStringLiteral("Ovzdušák2"), QStringLiteral("Pocasi"), logPath});
    }
    ~Receiver()
    {
        // The process is asked to end and killed if it has not done so in 10 s. Waiting after
        // either step keeps the QProcess from being destroyed while its process still runs.
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // The output is gathered across reads, since "ready\n" may come in pieces. The 30 s are for
    // all the reads together: each waits just for what remains, and a process that did not start
    // or has ended stops the loop early and gives false.
    bool waitUntilReady()
    {
        QByteArray output;
        const QDeadlineTimer deadline(30000);
        while (!output.contains("ready\n") && m_process.waitForReadyRead(int(deadline.remainingTime())))
            output += m_process.readAllStandardOutput();
        return output.contains("ready\n");
    }

    // Reads the log anew at each call, so it holds all the records delivered up to then.
    QByteArray received() const { return fileBytes(m_logPath); }

private:
    QProcess m_process;
    QString m_logPath;
};

} // namespace

// The search as the dialog runs it: a real downloader, whose settings point
// the place search at a server on 127.0.0.1 that answers with fixtures of the
// service's shape.
class tst_PlaceSearch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void findsPlacesByName();
    void saysWhyNothingCame_data();
    void saysWhyNothingCame();
    void saysWhyTheDownloaderFailed_data();
    void saysWhyTheDownloaderFailed();
    void aSearchThatTakesTooLongIsEnded();
    void cancelEndsTheDownloaderWithoutAWord();
    void theAnswerNeverGoesToAWaitingWindow();

private:
    // Runs a search to its end; the one signal it sent, as "found: …" or "failed: …".
    QString search(const QString &name, PlaceSearch &search, const QString &downloader);
    // For tests that need no hold on the PlaceSearch: a new one is made for the call and run with
    // the copy of the downloader.
    QString search(const QString &name)
    {
        PlaceSearch s;
        return search(name, s, m_zdk->program());
    }

    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<ZdkCopy> m_zdk;
};

void tst_PlaceSearch::init()
{
    m_server = std::make_unique<TestHttpServer>();
    m_zdk = std::make_unique<ZdkCopy>();
    QVERIFY(m_server->port() != 0);
    QVERIFY(m_zdk->isValid());
    // A test that writes no settings of its own searches with this address, so the count and
    // language in it come back in the requested path.
    QVERIFY(m_zdk->writeSettings({{QStringLiteral("Program"), QStringLiteral("Ovzdušák2")},
                                  {QStringLiteral("PlaceSearchAddress"),
                                   m_server->url(kSearchPath + QStringLiteral("?name={name}&count=30&language=cs"))}}));
}

void tst_PlaceSearch::cleanup()
{
    m_zdk.reset();
    m_server.reset();
}

QString tst_PlaceSearch::search(const QString &name, PlaceSearch &search, const QString &downloader)
{
    // The spies are set before start(), so that a signal sent from within start() is counted too.
    QSignalSpy found(&search, &PlaceSearch::placesFound);
    QSignalSpy failed(&search, &PlaceSearch::failed);
    search.start(downloader, name);
    // The wait is longer than a test's own time limit needs, and an outcome that never comes is
    // returned as a text of its own, so the comparison in the caller shows what happened.
    if (!QTest::qWaitFor([&] { return found.size() + failed.size() > 0; }, 90000))
        return QStringLiteral("(no end)");
    // A search must end with one signal of the two and must no longer be running when it has been
    // heard.
    if (found.size() + failed.size() != 1 || search.isRunning())
        return QStringLiteral("(more than one end, or still running)");
    if (!failed.isEmpty())
        return QStringLiteral("failed: ") + failed.first().first().toString();
    QStringList places;
    // The signal's one argument is the whole list of places, so the first argument of the first
    // signal holds them all.
    for (const core::weather::Place &place : found.first().first().value<QList<core::weather::Place>>())
        places.append(placeText(place));
    return QStringLiteral("found: ") + places.join(QStringLiteral("; "));
}

void tst_PlaceSearch::findsPlacesByName()
{
    m_server->route(kSearchPath, 200, fixture(QStringLiteral("vsetin.json")), "application/json");
    // The spaces around the name have to be gone from the request below.
    QCOMPARE(search(QStringLiteral(" Vsetín ")),
             QStringLiteral("found: Vsetín|Okres Vsetín|Zlínský kraj|Česko|CZ|49.33871|17.99619; "
                            "Vsetín||Zlínský kraj|Česko|CZ|49.33333|18.00000"));
    // The í goes out as the percent-encoded bytes of its UTF-8 form, C3 AD, and the rest of the
    // address stays as the settings have it.
    QCOMPARE(m_server->requestedPaths(),
             QStringList{kSearchPath + QStringLiteral("?name=Vset%C3%ADn&count=30&language=cs")});
}

void tst_PlaceSearch::saysWhyNothingCame_data()
{
    // Status and answer are what the server sends; they are not used in the row where the server
    // is down.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<QString>("message");

    QTest::newRow("no such place") << 200 << fixture(QStringLiteral("nothing-found.json")) << false
                                   << "failed: Místo „Xyzzy“ se nenašlo, zkuste jiný tvar jména, například s "
                                      "diakritikou, bez předložky nebo jen jeho začátek.";
    QTest::newRow("the service refuses") << 400 << QByteArray(R"({"error":true,"reason":"Parameter count must be"})")
                                         << false
                                         << "failed: Služba hledání míst 127.0.0.1 hledání odmítla, zkuste to "
                                            "prosím později.";
    // Status 200 alone is not enough: an answer that is no JSON, or JSON without places as in the
    // next row, must be told from an empty list of places.
    QTest::newRow("a page in place of places")
        << 200 << QByteArray("<html><head><title>Přihlášení do sítě</title></head></html>") << false
        << "failed: Služba hledání míst 127.0.0.1 neposlala seznam míst, zkuste to prosím později.";
    QTest::newRow("JSON of another kind") << 200 << QByteArray(R"({"latitude":49.3,"longitude":18,"current":{}})")
                                          << false
                                          << "failed: Služba hledání míst 127.0.0.1 neposlala seznam míst, zkuste "
                                             "to prosím později.";
    // Not the downloader's own lines, which name the address and the system's cause.
    QTest::newRow("the server is down")
        << 0 << QByteArray() << true
        << "failed: Služba hledání míst 127.0.0.1 neodpověděla, zkuste to prosím později.";
}

void tst_PlaceSearch::saysWhyNothingCame()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(bool, serverDown);
    QFETCH(QString, message);

    if (serverDown) {
        // The address is taken while the server still exists. After the reset nothing listens on
        // its port, so the connection fails, while the settings still name a host for the message.
        const QString address = m_server->url(kSearchPath + QStringLiteral("?name={name}"));
        m_server.reset();
        QVERIFY(m_zdk->writeSettings({{QStringLiteral("PlaceSearchAddress"), address}}));
    } else {
        m_server->route(kSearchPath, status, answer, "application/json");
    }
    QCOMPARE(search(QStringLiteral("Xyzzy")), message);
}

void tst_PlaceSearch::saysWhyTheDownloaderFailed_data()
{
    // The status is what the script exits with. It plays no part in the row whose file cannot be
    // run.
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("message");

    QTest::newRow("no connection") << 9 << true
                                   << "failed: Místa nelze hledat, protože počítač není připojen k internetu.";
    QTest::newRow("settings it cannot use")
        << 6 << true << "failed: Místa nelze hledat, protože nastavení programu pro stahování (zdk.ini) nelze použít.";
    // A status without a sentence of its own is named by its number.
    QTest::newRow("a status of no known cause")
        << 8 << true << "failed: Místo se nepodařilo vyhledat, program pro stahování skončil se stavem 8.";
    QTest::newRow("a file that cannot be run")
        << 0 << false << "failed: Program pro stahování „%1“ nelze spustit, zkontrolujte cestu k ZDK v Nastavení.";
}

// Ends as the downloader does for these causes, with its lines on stderr:
// the dialog says the cause in one sentence of its own.
void tst_PlaceSearch::saysWhyTheDownloaderFailed()
{
    QFETCH(int, exitStatus);
    QFETCH(bool, executable);
    QFETCH(QString, message);

    QTemporaryDir folder;
    const QString downloader = folder.filePath(QStringLiteral("zdk"));
    QFile script(downloader);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The arg() fills in the exit status, while $1 is left for the shell, which puts the script's
    // first argument there. The lines on stderr must not turn up in the message.
    script.write(QStringLiteral("#!/bin/sh\n"
                                "echo 'ZDK: Záznam z '\"$1\"' nelze stáhnout.' >&2\n"
                                "echo 'ZDK: podrobnosti: Could not resolve host: geocoding-api' >&2\n"
                                "exit %1\n")
                     .arg(exitStatus)
                     .toUtf8());
    // Closed before it is run, so that the whole script is on disk.
    script.close();
    // Without this right the system refuses to start the file, though it exists, which is the case
    // of the last row.
    if (executable)
        QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));

    PlaceSearch failing;
    // Unlike arg(), replace() does nothing to a text without %1, so the rows need no telling
    // apart.
    QCOMPARE(search(QStringLiteral("Vsetín"), failing, downloader), message.replace(QStringLiteral("%1"), downloader));
}

void tst_PlaceSearch::aSearchThatTakesTooLongIsEnded()
{
    m_server->silence(kSearchPath);
    PlaceSearch slow;
    // Set before start(), and short enough that the silent server outlasts it. In the message the
    // 300 ms are told as 1 s, not as 0 s.
    slow.setTimeLimitMs(300);
    QCOMPARE(search(QStringLiteral("Vsetín"), slow, m_zdk->program()),
             QStringLiteral("failed: Hledání místa „Vsetín“ trvalo déle než 1 s, zkuste to prosím později."));
    QVERIFY(!isRunning(m_zdk->program()));
}

void tst_PlaceSearch::cancelEndsTheDownloaderWithoutAWord()
{
    m_server->silence(kSearchPath);
    PlaceSearch running;
    QSignalSpy found(&running, &PlaceSearch::placesFound);
    QSignalSpy failed(&running, &PlaceSearch::failed);
    running.start(m_zdk->program(), QStringLiteral("Vsetín"));
    // Waits for the request, so that cancel() meets a downloader that is surely at work.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requestedPaths().size(), 1, 30000);
    QVERIFY(isRunning(m_zdk->program()));

    running.cancel();
    // Neither check waits: when cancel() returns, the search is over and the process is gone.
    QVERIFY(!running.isRunning());
    QVERIFY(!isRunning(m_zdk->program()));
    // The end of the ended downloader, had it been heard, would be due now.
    QVERIFY(runWhatIsDueNow());
    QCOMPARE(found.size() + failed.size(), 0);
}

// The display itself waits for records while it searches: the answer is the
// search's, and must not land in its window, nor take the place of the
// search's file. A downloader started as for a reading hands a record over,
// so the fixture can tell; the search's answer, which is no weather, it
// refuses towards a window (status 7) and writes nowhere else.
void tst_PlaceSearch::theAnswerNeverGoesToAWaitingWindow()
{
    m_server->route(kSearchPath, 200, fixture(QStringLiteral("vsetin.json")), "application/json");
    m_server->route(QStringLiteral("/zaznam"), 200, "Vsetín|90|1||jasno|4", "text/plain; charset=utf-8");
    // The window has to be ready before the first run, or the record could find no window to go
    // to.
    Receiver window(m_zdk->filePath(QStringLiteral("received.log")));
    QVERIFY(window.waitUntilReady());

    // Shows that delivery works in this setup: the record reaches the window, and the file named
    // as the last argument is not written. Without that proof, a window that stays empty later
    // would mean nothing.
    const ZdkRun asForAReading = runZdk(
        *m_zdk, {m_server->url(QStringLiteral("/zaznam")), QStringLiteral("W"), m_zdk->filePath(QStringLiteral("reading.txt"))});
    QCOMPARE(asForAReading.exitCode, 0);
    QCOMPARE(window.received(), QByteArray("Vsetín|90|1||jasno|4\n"));
    QVERIFY(!QFile::exists(m_zdk->filePath(QStringLiteral("reading.txt"))));
    // The same kind of run with the search's answer: it exits with 7, adds nothing to the log and
    // leaves no file.
    const ZdkRun searchAsForAReading = runZdk(*m_zdk,
                                              {m_server->url(kSearchPath + QStringLiteral("?name=x")), QStringLiteral("W"),
                                               m_zdk->filePath(QStringLiteral("reading.json"))});
    QCOMPARE(searchAsForAReading.exitCode, 7);
    QCOMPARE(window.received(), QByteArray("Vsetín|90|1||jasno|4\n"));
    QVERIFY(!QFile::exists(m_zdk->filePath(QStringLiteral("reading.json"))));

    // The log still holds the first record, so the test is that it does not grow, not that it is
    // empty.
    const QByteArray before = window.received();
    QVERIFY(search(QStringLiteral("Vsetín")).startsWith(QStringLiteral("found: Vsetín|")));
    QCOMPARE(window.received(), before);
}

// No window is made in this process, but the waits on the downloader and its signals need an event
// loop, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_PlaceSearch)
#include "tst_placesearch.moc"
