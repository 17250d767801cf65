#include "downloader/ExitStatus.h"
#include "tests/downloader/ZdkProcess.h"
#include "tests/support/TestHttpServer.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// A receiving program: a published window with one edit, which logs every
// text set into it.
class Receiver
{
public:
    Receiver(const QString &caption, const QString &editText, const QString &logPath) : m_logPath(logPath)
    {
        m_process.start(QStringLiteral(TEST_BIN_DIR "/window-publisher"), {caption, editText, logPath});
    }
    ~Receiver()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits until the window is on the bus.
    bool waitUntilReady()
    {
        if (!m_process.waitForStarted())
            return false;
        QByteArray output;
        const QDeadlineTimer deadline(30000);
        while (!output.contains("ready\n") && !deadline.hasExpired()) {
            if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
                break;
            output += m_process.readAllStandardOutput();
        }
        return output.contains("ready\n");
    }

    QStringList received() const
    {
        const QString text = QString::fromUtf8(fileBytes(m_logPath));
        return text.isEmpty() ? QStringList() : text.chopped(1).split(u'\n');
    }

private:
    QString m_logPath;
    QProcess m_process;
};

// Six letters that no other window on the bus has in its caption.
QString uniqueTag()
{
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return tag;
}

} // namespace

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
                                     << int(ExitStatus::NoTargetChild) << false;
    QTest::newRow("child text must be whole") << QStringList{"Oš<t>2"} << "Oš<t>2" << "Poc" << -1
                                              << int(ExitStatus::NoTargetChild) << false;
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
    const QString record = QStringLiteral("Brno;12,5;SZ;3;oblačno;%1").arg(tag);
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

    const QByteArray cp1250 = "Brno;P\xf8\xed" "li\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2";
    QTest::newRow("utf-8") << QByteArray("Brno;12,5 °C;déšť") << QByteArray("text/plain; charset=utf-8")
                           << "Brno;12,5 °C;déšť";
    QTest::newRow("cp1250 named by its charset") << cp1250 << QByteArray("text/plain; charset=cp1250")
                                                       << "Brno;Příliš žluťoučký kůň";
    QTest::newRow("cp1250 without a charset") << cp1250 << QByteArray("text/html") << "Brno;Příliš žluťoučký kůň";
    QTest::newRow("zero byte ends the text") << QByteArray("Brno;12\0;skryto", 15) << QByteArray("text/plain")
                                             << "Brno;12";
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
        const QString record = QStringLiteral("záznam %1").arg(i);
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

QTEST_GUILESS_MAIN(tst_ZdkDelivery)
#include "tst_zdk_delivery.moc"
