#include "core/ExitStatus.h"
#include "tests/downloader/WindowReceiver.h"
#include "tests/downloader/ZdkProcess.h"
#include "tests/support/TestHttpServer.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <memory>
#include <signal.h>
#include <vector>

// Delivery into windows of another program over the session bus. zdk itself
// runs without a display: delivery needs none.
class tst_ZdkDelivery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void captionAndChildDecideTheTarget_data();
    void captionAndChildDecideTheTarget();
    void bodyArrivesAsText_data();
    void bodyArrivesAsText();
    void twentyAtOnceLoseNothing();
    void oversizedRecordIsRefused_data();
    void oversizedRecordIsRefused();
    void silentPublishersAreBounded_data();
    void silentPublishersAreBounded();
    void silentBusIsBounded_data();
    void silentBusIsBounded();

private:
    ZdkCopy m_zdk;
};

void tst_ZdkDelivery::initTestCase()
{
    QVERIFY(m_zdk.isValid());
    QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "these tests need a session bus");
}

void tst_ZdkDelivery::captionAndChildDecideTheTarget_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("edit");
    // Which receiver gets the record: its index, -1 none, -2 exactly one of them.
    QTest::addColumn<int>("receiver");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("fileWritten");

    // In the captions, <t> stands for a tag of six small letters and <T> for
    // the same in capitals; "Oš<t>2" is nine characters long.
    const int done = int(ExitStatus::Done);
    QTest::newRow("same caption") << QStringList{"Oš<t>2"} << "Oš<t>2" << "Pocasi" << 0 << done << false;
    QTest::newRow("shorter wanted caption matches only in full")
        << QStringList{"Oš<t>2 [Offline]"} << "Oš<t>2" << "Pocasi" << -1 << done << true;
    QTest::newRow("only the first ten characters count")
        << QStringList{"Oš<t>2-Praha"} << "Oš<t>2-Brno" << "Pocasi" << 0 << done << false;
    QTest::newRow("a caption of just those ten characters")
        << QStringList{"Oš<t>2-"} << "Oš<t>2-Brno" << "Pocasi" << 0 << done << false;
    QTest::newRow("a shorter caption lacks the tenth")
        << QStringList{"Oš<t>2"} << "Oš<t>2-Brno" << "Pocasi" << -1 << done << true;
    QTest::newRow("letters A to Z without regard to case")
        << QStringList{"Oš<T>2"} << "Oš<t>2" << "Pocasi" << 0 << done << false;
    QTest::newRow("other letters exactly") << QStringList{"OŠ<t>2"} << "Oš<t>2" << "Pocasi" << -1 << done << true;
    QTest::newRow("child text without regard to case")
        << QStringList{"Oš<t>2"} << "Oš<t>2" << "POCASI" << 0 << done << false;
    QTest::newRow("the right one among others")
        << QStringList{"Oš<t>1", "Oš<t>2", "Oš<t>3"} << "Oš<t>2" << "Pocasi" << 1 << done << false;
    QTest::newRow("two windows match: one gets it")
        << QStringList{"Oš<t>2", "Oš<t>2"} << "Oš<t>2" << "Pocasi" << -2 << done << false;
    QTest::newRow("no target child") << QStringList{"Oš<t>2"} << "Oš<t>2" << "Pocasi2" << -1
                                     << int(ExitStatus::DeliveryFailed) << false;
    QTest::newRow("child text must be whole") << QStringList{"Oš<t>2"} << "Oš<t>2" << "Poc" << -1
                                              << int(ExitStatus::DeliveryFailed) << false;
}

void tst_ZdkDelivery::captionAndChildDecideTheTarget()
{
    QFETCH(QStringList, captions);
    QFETCH(QString, program);
    QFETCH(QString, edit);
    QFETCH(int, receiver);
    QFETCH(int, status);
    QFETCH(bool, fileWritten);

    const QString tag = uniqueTag();
    const auto tagged = [&](QString text) {
        return text.replace(QStringLiteral("<t>"), tag).replace(QStringLiteral("<T>"), tag.toUpper());
    };

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::vector<std::unique_ptr<Receiver>> receivers;
    for (int i = 0; i < captions.size(); ++i) {
        receivers.push_back(std::make_unique<Receiver>(tagged(captions[i]), QStringLiteral("Pocasi"),
                                                       dir.filePath(QStringLiteral("log%1.txt").arg(i))));
        QVERIFY(receivers.back()->waitUntilReady());
    }

    TestHttpServer server;
    QVERIFY(server.port());
    const QString record = QStringLiteral("Brno|12,5|SZ|3|oblačno|%1").arg(tag);
    server.route(QStringLiteral("/zaznam"), 200, record.toUtf8(), "text/plain; charset=utf-8");
    QVERIFY(m_zdk.writeSettings({{"Program", tagged(program)}, {"Edit", edit}}));
    const QString file = dir.filePath(QStringLiteral("fallback.txt"));

    const ZdkRun run = runZdk(m_zdk, {server.url(QStringLiteral("/zaznam")), "W", file});
    QVERIFY(run.finished);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, status);
    QCOMPARE(QFile::exists(file), fileWritten);
    if (fileWritten)
        QCOMPARE(fileBytes(file), record.toUtf8());

    int delivered = 0;
    for (int i = 0; i < int(receivers.size()); ++i) {
        const QStringList got = receivers[i]->received();
        if (receiver >= 0)
            QCOMPARE(got, i == receiver ? QStringList{record} : QStringList());
        delivered += int(got.size());
    }
    QCOMPARE(delivered, receiver == -1 ? 0 : 1);
}

void tst_ZdkDelivery::bodyArrivesAsText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("text");

    const QByteArray cp1250 = "Brno|P\xf8\xed" "li\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2";
    QTest::newRow("utf-8") << QByteArray("Brno|12,5 °C|déšť") << QByteArray("text/plain; charset=utf-8")
                           << "Brno|12,5 °C|déšť";
    QTest::newRow("cp1250 named by its charset") << cp1250 << QByteArray("text/plain; charset=cp1250")
                                                       << "Brno|Příliš žluťoučký kůň";
    QTest::newRow("cp1250 without a charset") << cp1250 << QByteArray("text/html") << "Brno|Příliš žluťoučký kůň";
    QTest::newRow("zero byte ends the text") << QByteArray("Brno|12\0|skryto", 15) << QByteArray("text/plain")
                                             << "Brno|12";
}

void tst_ZdkDelivery::bodyArrivesAsText()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, text);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString caption = QStringLiteral("Oš%1 text").arg(uniqueTag());
    Receiver receiver(caption, QStringLiteral("Pocasi"), dir.filePath(QStringLiteral("log.txt")));
    QVERIFY(receiver.waitUntilReady());

    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, body, contentType);
    QVERIFY(m_zdk.writeSettings({{"Program", caption}}));

    const ZdkRun run = runZdk(m_zdk, {server.url(QStringLiteral("/zaznam"))});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::Done));
    QCOMPARE(receiver.received(), QStringList{text});
}

void tst_ZdkDelivery::twentyAtOnceLoseNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString caption = QStringLiteral("Oš%1 mnoho").arg(uniqueTag());
    Receiver receiver(caption, QStringLiteral("Pocasi"), dir.filePath(QStringLiteral("log.txt")));
    QVERIFY(receiver.waitUntilReady());

    TestHttpServer server;
    QVERIFY(server.port());
    QVERIFY(m_zdk.writeSettings({{"Program", caption}}));
    QSet<QString> records;
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 20; ++i) {
        const QString record = QStringLiteral("záznam|%1").arg(i);
        records.insert(record);
        server.route(QStringLiteral("/z%1").arg(i), 200, record.toUtf8(), "text/plain; charset=utf-8");
    }
    for (int i = 0; i < 20; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        startZdk(*runs.back(), m_zdk, {server.url(QStringLiteral("/z%1").arg(i))}, environmentWithoutDisplay());
    }
    for (const auto &run : runs) {
        QVERIFY(run->waitForFinished(60000));
        QCOMPARE(run->exitStatus(), QProcess::NormalExit);
        QCOMPARE(run->exitCode(), int(ExitStatus::Done));
    }

    const QStringList received = receiver.received();
    QCOMPARE(received.size(), 20);
    QCOMPARE(QSet<QString>(received.begin(), received.end()), records);
}

void tst_ZdkDelivery::oversizedRecordIsRefused_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("recordLimit");
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");

    const int failed = int(ExitStatus::FetchFailed);
    QTest::newRow("at a lowered limit") << qint64(4096) << 4096 << false << int(ExitStatus::Done) << "";
    QTest::newRow("one byte over a lowered limit")
        << qint64(4097) << 4096 << false << failed << "nelze převzít: odpověď je větší než 4 KiB";
    QTest::newRow("endless answer") << qint64(-1) << 0 << false << failed
                                    << "nelze převzít: odpověď je větší než 1 MiB";
    QTest::newRow("more than the bus carries")
        << qint64(130) * 1024 * 1024 << 0 << false << failed << "nelze převzít: odpověď je větší než 1 MiB";
    // "W" lets more through, for a file; a window still takes no more than a record.
    QTest::newRow("a file's worth for a window")
        << qint64(2) * 1024 * 1024 << 0 << true << failed << "nelze předat oknu „Oš";
}

// The body stops at the limit: no memory grows without end, the bus never
// carries a message larger than it takes, and nothing arrives anywhere.
void tst_ZdkDelivery::oversizedRecordIsRefused()
{
    QFETCH(qint64, size);
    QFETCH(int, recordLimit);
    QFETCH(bool, toFile);
    QFETCH(int, status);
    QFETCH(QString, says);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString caption = QStringLiteral("Oš%1 velký").arg(uniqueTag());
    Receiver receiver(caption, QStringLiteral("Pocasi"), dir.filePath(QStringLiteral("log.txt")));
    QVERIFY(receiver.waitUntilReady());
    TestHttpServer server;
    QVERIFY(server.port());
    server.stream(QStringLiteral("/zaznam"), size, "Kopec|");
    QVERIFY(m_zdk.writeSettings({{"Program", caption}}));
    QProcessEnvironment environment = environmentWithoutDisplay();
    if (recordLimit)
        environment.insert(QStringLiteral("ZDK_RECORD_LIMIT_BYTES"), QString::number(recordLimit));
    const QString file = dir.filePath(QStringLiteral("out.txt"));
    QStringList arguments{server.url(QStringLiteral("/zaznam"))};
    if (toFile)
        arguments << QStringLiteral("W") << file;

    // Under a memory limit, as a careful user runs it: running out is a failure
    // too. AddressSanitizer reserves far more address space than any data
    // limit allows, so a sanitizer build is bounded by its own resident-size
    // watch instead.
    constexpr int kLimitMiB = 512;
    QProcess zdk;
#if defined(__SANITIZE_ADDRESS__)
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS"))
                           + QStringLiteral(":hard_rss_limit_mb=%1").arg(kLimitMiB));
    zdk.setProcessEnvironment(environment);
    zdk.start(m_zdk.program(), arguments);
#else
    zdk.setProcessEnvironment(environment);
    zdk.start(QStringLiteral("prlimit"),
              QStringList{QStringLiteral("--data=%1").arg(kLimitMiB << 20), QStringLiteral("--"), m_zdk.program()}
                  + arguments);
#endif
    const bool finished = zdk.waitForFinished(60000);
    if (!finished)
        zdk.kill();
    QVERIFY2(finished, "zdk did not end");
    const QString err = QString::fromUtf8(zdk.readAllStandardError());
    QCOMPARE(zdk.exitStatus(), QProcess::NormalExit);
    QVERIFY2(zdk.exitCode() == status, qPrintable(err));
    QVERIFY(!QFile::exists(file));
    if (status == int(ExitStatus::Done)) {
        QCOMPARE(receiver.received(), QStringList{QStringLiteral("Kopec|") + QString(size - 6, u'x')});
        return;
    }
    QVERIFY2(err.startsWith(QStringLiteral("ZDK: Záznam z ")) && err.section(u'\n', 0, 0).contains(says),
             qPrintable(err));
    QCOMPARE(receiver.received(), QStringList());
}

void tst_ZdkDelivery::silentPublishersAreBounded_data()
{
    QTest::addColumn<bool>("receiverStopped");
    QTest::addColumn<int>("status");

    // The other program is skipped once the search time is up.
    QTest::newRow("another program is stopped") << false << int(ExitStatus::Done);
    // The receiver may be the one stopped: then the record goes nowhere else.
    QTest::newRow("the receiver is stopped") << true << int(ExitStatus::DeliveryFailed);
}

void tst_ZdkDelivery::silentPublishersAreBounded()
{
    QFETCH(bool, receiverStopped);
    QFETCH(int, status);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString caption = QStringLiteral("Oš%1 tichý").arg(uniqueTag());
    Receiver receiver(caption, QStringLiteral("Pocasi"), dir.filePath(QStringLiteral("log.txt")));
    Receiver other(QStringLiteral("Jiný %1").arg(uniqueTag()), QStringLiteral("Pocasi"),
                   dir.filePath(QStringLiteral("other.txt")));
    QVERIFY(receiver.waitUntilReady());
    QVERIFY(other.waitUntilReady());
    (receiverStopped ? receiver : other).stop();

    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, "Kopec|90|1||jasno|4");
    QVERIFY(m_zdk.writeSettings({{"Program", caption}}));
    QProcessEnvironment environment = environmentWithoutDisplay();
    environment.insert(QStringLiteral("ZDK_SEARCH_TIMEOUT_MS"), QStringLiteral("1000"));
    const QString file = dir.filePath(QStringLiteral("out.txt"));

    QProcess zdk;
    startZdk(zdk, m_zdk, {server.url(QStringLiteral("/zaznam")), "W", file}, environment);
    // Far below D-Bus's own 25 s a silent program used to cost.
    const bool finished = zdk.waitForFinished(15000);
    receiver.resume();
    other.resume();
    QVERIFY2(finished, "zdk waited for the stopped program");
    const QString err = QString::fromUtf8(zdk.readAllStandardError());
    QVERIFY2(zdk.exitCode() == status, qPrintable(err));
    QVERIFY(!QFile::exists(file));
    if (!receiverStopped) {
        QCOMPARE(receiver.received(), QStringList{"Kopec|90|1||jasno|4"});
        QCOMPARE(err, QString());
        return;
    }
    const QString says = QStringLiteral("ZDK: Záznam nebyl předán: některý program neodpověděl do 1 s, a tak nelze "
                                        "poznat, zda běží okno „%1“. Do souboru ani do schránky se nic nezapsalo.\n");
    QVERIFY2(err.startsWith(says.arg(caption)), qPrintable(err));
    QCOMPARE(receiver.received(), QStringList());
}

void tst_ZdkDelivery::silentBusIsBounded_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<int>("status");

    // It takes the connection and then says nothing: a window may wait behind it.
    QTest::newRow("a bus that never answers") << true << int(ExitStatus::DeliveryFailed);
    // Nobody there: no program can wait for the record, so the file gets it.
    QTest::newRow("no bus at the address") << false << int(ExitStatus::Done);
}

void tst_ZdkDelivery::silentBusIsBounded()
{
    QFETCH(bool, listening);
    QFETCH(int, status);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QLocalServer silentBus;
    const QString socket = dir.filePath(QStringLiteral("bus"));
    if (listening)
        QVERIFY(silentBus.listen(socket));
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, "Kopec|90|1||jasno|4");
    QVERIFY(m_zdk.writeSettings({{"Program", QStringLiteral("Ovzdušák2")}}));
    QProcessEnvironment environment = environmentWithoutDisplay();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + socket);
    environment.insert(QStringLiteral("ZDK_SEARCH_TIMEOUT_MS"), QStringLiteral("1000"));
    const QString file = dir.filePath(QStringLiteral("out.txt"));

    const ZdkRun run = runZdk(m_zdk, {server.url(QStringLiteral("/zaznam")), "W", file}, environment);
    QVERIFY2(run.finished, "zdk hangs on the silent bus");
    QCOMPARE(run.exitCode, status);
    if (!listening) {
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(fileBytes(file), QByteArray("Kopec|90|1||jasno|4"));
        return;
    }
    QVERIFY2(run.err.startsWith("ZDK: Záznam nebyl předán: sběrnice sezení (D-Bus) neodpověděla do 1 s. "
                                "Zkontrolujte proměnnou DBUS_SESSION_BUS_ADDRESS."),
             run.err.constData());
    QVERIFY(!QFile::exists(file));
}

QTEST_GUILESS_MAIN(tst_ZdkDelivery)
#include "tst_zdk_delivery.moc"
