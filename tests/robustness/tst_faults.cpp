#include "viewer/settings/Settings.h"
#include "viewer/window/MainWindow.h"

#include "platform/Error.h"
#include "platform/ProfileFile.h"
#include "tests/support/Controls.h"
#include "tests/support/DownloaderEnvironment.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WidgetTestMain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a pipe holds now, without waiting.
QByteArray readAvailable(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    return bytes;
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A small file system of its own, so that it can be filled or made read-only.
class SmallDisk
{
public:
    SmallDisk()
    {
        m_mounted = m_dir.isValid()
            && run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                             QStringLiteral("size=64k"), QStringLiteral("tmpfs"), m_dir.path()});
    }
    ~SmallDisk()
    {
        if (m_mounted)
            run(QStringLiteral("umount"), {m_dir.path()});
    }
    bool isMounted() const { return m_mounted; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    // Writes filler until no byte more fits.
    void fill() const
    {
        QFile filler(filePath(QStringLiteral("filler")));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    bool makeReadOnly() const
    {
        return run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_dir.path()});
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace

// Faults around the program: a station that breaks off, a receiver that dies
// while it takes a record, a settings disk that is full or read-only, and
// list files that are broken.
class tst_Faults : public QObject
{
    Q_OBJECT
private slots:
    void brokenStationEndsTheDownloader_data();
    void brokenStationEndsTheDownloader();
    void receiverStuckDuringDelivery_data();
    void receiverStuckDuringDelivery();
    void settingsWriteFails_data();
    void settingsWriteFails();
    void brokenListFiles_data();
    void brokenListFiles();
};

void tst_Faults::brokenStationEndsTheDownloader_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("close");
    QTest::newRow("cut after 10 of 1000 bytes")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000\r\n\r\n0123456789") << true;
    QTest::newRow("closed without a word") << QByteArray() << true;
    QTest::newRow("closed inside the headers") << QByteArray("HTTP/1.1 200 OK\r\nContent-Le") << true;
    QTest::newRow("no HTTP at all") << QByteArray("Ahoj\r\n\r\nzaznam") << true;
    QTest::newRow("headers, then silence") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n01234") << false;
}

void tst_Faults::brokenStationEndsTheDownloader()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, close);
    QTcpServer station;
    QVERIFY(station.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> kept;
    connect(&station, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *socket = station.nextPendingConnection();
        // Answers as soon as the request has come in full.
        connect(socket, &QTcpSocket::readyRead, socket, [socket, answer, close, &kept] {
            if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
                return;
            socket->readAll();
            socket->write(answer);
            socket->flush();
            if (close)
                socket->disconnectFromHost();
            else
                kept.append(socket);
        });
    });

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString address = QStringLiteral("http://127.0.0.1:%1/zaznam").arg(station.serverPort());
    const QString output = dir.filePath(QStringLiteral("out.txt"));
    QProcessEnvironment environment = downloaderEnvironment();
    // Without it the silent row would wait the full minute.
    environment.insert(QStringLiteral("ZDK_TRANSFER_TIMEOUT_MS"), QStringLiteral("500"));
    QProcess zdk;
    zdk.setProcessEnvironment(environment);
    zdk.setWorkingDirectory(dir.path());
    zdk.start(QStringLiteral(TEST_BIN_DIR "/zdk"), {address, QStringLiteral("W"), output});
    QVERIFY(zdk.waitForStarted());
    // The station lives in this thread: the loop must run while the downloader waits.
    QTRY_COMPARE_WITH_TIMEOUT(zdk.state(), QProcess::NotRunning, 30000);

    const QString err = QString::fromUtf8(zdk.readAllStandardError());
    QCOMPARE(zdk.exitStatus(), QProcess::NormalExit);
    QCOMPARE(zdk.exitCode(), 2);
    QVERIFY2(err.startsWith(QStringLiteral("ZDK: ")), qPrintable(err));
    QVERIFY2(err.contains(address), qPrintable(err));
    QVERIFY(!QFile::exists(output));
    qDeleteAll(kept);
}

void tst_Faults::receiverStuckDuringDelivery_data()
{
    QTest::addColumn<bool>("killed");
    QTest::addColumn<QString>("says");

    // The bus fails the pending call at once and the downloader ends.
    QTest::newRow("killed while it handles the record")
        << true << "Záznam nebyl předán: okno „%1“ skončilo dřív, než převzetí potvrdilo.";
    // It does get the record, later: the message says only what is known.
    QTest::newRow("slower than the delivery limit")
        << false << "Okno „%1“ nepotvrdilo převzetí záznamu do 2 s. Záznam mohlo dostat, ale program možná nereaguje.";
}

// The receiver blocks inside its change handler (its log is a pipe nobody
// reads), so the downloader waits in the call.
void tst_Faults::receiverStuckDuringDelivery()
{
    QFETCH(bool, killed);
    QFETCH(QString, says);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString caption = QStringLiteral("Přijímač %1").arg(QCoreApplication::applicationPid());
    const QString zdkPath = dir.filePath(QStringLiteral("zdk"));
    QVERIFY(QFile::copy(QStringLiteral(TEST_BIN_DIR "/zdk"), zdkPath));
    QFile ini(dir.filePath(QStringLiteral("zdk.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\nProgram=" + caption.toUtf8() + "\nEdit=Cekam\n");
    ini.close();

    const QByteArray pipe = dir.filePath(QStringLiteral("log")).toLocal8Bit();
    QCOMPARE(mkfifo(pipe.constData(), 0600), 0);
    // A reader that does not read yet: the receiver's writes fill the pipe and then block.
    const int reader = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    QCOMPARE(fcntl(reader, F_SETPIPE_SZ, 4096), 4096);

    QProcess receiver;
    receiver.start(QStringLiteral(TEST_BIN_DIR "/window-publisher"), {caption, QStringLiteral("Cekam"), QString::fromLocal8Bit(pipe)});
    QVERIFY(receiver.waitForReadyRead(20000));
    QCOMPARE(receiver.readLine().trimmed(), QByteArray("ready"));

    TestHttpServer server;
    // Larger than the pipe holds, and within what the receiver's edit keeps (32,767 characters).
    const QByteArray record = "S|0|1||" + QByteArray(16 * 1024, 'x') + "|5";
    server.route(QStringLiteral("/zaznam"), 200, record);
    QProcess zdk;
    QProcessEnvironment environment = downloaderEnvironment();
    environment.insert(QStringLiteral("ZDK_DELIVERY_TIMEOUT_MS"), QStringLiteral("2000"));
    zdk.setProcessEnvironment(environment);
    zdk.setWorkingDirectory(dir.path());
    zdk.start(zdkPath, {server.url(QStringLiteral("/zaznam"))});
    QVERIFY(zdk.waitForStarted());

    const auto pipeFull = [reader] {
        int waiting = 0;
        return ioctl(reader, FIONREAD, &waiting) == 0 && waiting >= 4096 ? waiting : 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(pipeFull() > 0, 20000);

    if (killed) {
        QVERIFY2(zdk.state() == QProcess::Running,
                 qPrintable(QString::number(zdk.exitCode()) + u' ' + QString::fromUtf8(zdk.readAllStandardError())));
        QCOMPARE(::kill(pid_t(receiver.processId()), SIGKILL), 0);
        QVERIFY(receiver.waitForFinished(10000));
    }
    QVERIFY(zdk.waitForFinished(30000));

    const QString err = QString::fromUtf8(zdk.readAllStandardError());
    QCOMPARE(zdk.exitStatus(), QProcess::NormalExit);
    QVERIFY2(zdk.exitCode() == 4, qPrintable(err));
    QVERIFY2(err.startsWith(QStringLiteral("ZDK: ") + says.arg(caption) + u'\n'), qPrintable(err));

    if (!killed) {
        // Once the receiver can go on, the record is all there.
        QByteArray logged;
        QTRY_VERIFY_WITH_TIMEOUT((logged += readAvailable(reader), logged.endsWith('\n')), 20000);
        QCOMPARE(logged, record + '\n');
        receiver.terminate();
        QVERIFY(receiver.waitForFinished(10000));
    }
    ::close(reader);
}

void tst_Faults::settingsWriteFails_data()
{
    QTest::addColumn<bool>("full");
    QTest::newRow("disk full") << true;
    QTest::newRow("read-only file system") << false;
}

// As root, file permissions do not stop a write; a file system of its own does.
void tst_Faults::settingsWriteFails()
{
    QFETCH(bool, full);
    SmallDisk disk;
    QVERIFY2(disk.isMounted(), "mounting a tmpfs needs root");
    const QString path = disk.filePath(QStringLiteral("ovzdusak2.ini"));
    platform::ProfileFile file(path);
    file.writeString(QStringLiteral("Obecne"), QStringLiteral("Alpha"), QStringLiteral("200"));
    file.writeString(QStringLiteral("ZiskDat"), QStringLiteral("ZDK"), QStringLiteral("/usr/local/bin/zdk"));
    const QByteArray before = fileBytes(path);
    QVERIFY(!before.isEmpty());
    if (full)
        disk.fill();
    else
        QVERIFY(disk.makeReadOnly());
    const QStringList files = disk.files();

    // A single key, as the profile writes it.
    try {
        file.writeString(QStringLiteral("Obecne"), QStringLiteral("Alpha"), QString(4096, u'9'));
        QFAIL("the write did not fail");
    } catch (const platform::Error &error) {
        QCOMPARE(error.message(), QStringLiteral("Unable to write to %1").arg(path));
    }
    QCOMPARE(fileBytes(path), before);

    // The whole save of a window, as the settings button does it.
    ProgramFolder folder;
    MainWindow window;
    try {
        writeSettings(window, file);
        QFAIL("the save did not fail");
    } catch (const platform::Error &error) {
        QCOMPARE(error.message(), QStringLiteral("Unable to write to %1").arg(path));
    }
    QCOMPARE(fileBytes(path), before);
    // No half-written temporary file is left beside it.
    QCOMPARE(disk.files(), files);
    QCOMPARE(file.readString(QStringLiteral("Obecne"), QStringLiteral("Alpha"), QString()), QStringLiteral("200"));
}

void tst_Faults::brokenListFiles_data()
{
    QTest::addColumn<QByteArray>("stations");
    QTest::addColumn<QByteArray>("pages");
    QTest::addColumn<bool>("pagesIsFolder");
    QTest::addColumn<QStringList>("stationNames");
    QTest::addColumn<int>("pageCount");

    QByteArray garbage(256 * 1024, Qt::Uninitialized);
    QRandomGenerator random(20240611);
    for (char &byte : garbage)
        byte = char(random.bounded(256));
    // Guarantee no accidental section header.
    garbage.replace('[', '(');
    QTest::newRow("binary garbage") << garbage << garbage << false << QStringList{} << 0;

    QByteArray big = "[Main]\n1N=Kopec\n1C=http://example.org/\n";
    const QByteArray line = ';' + QByteArray(1023, 'x') + '\n';
    while (big.size() < 50 * 1024 * 1024)
        big += line;
    big += "2N=Konec\n";
    QTest::newRow("50 MB station list") << big << QByteArray("[Main]\n1N=Kamera\n") << false
                                        << QStringList{"Kopec", "Konec"} << 1;

    QTest::newRow("page list is a folder") << QByteArray("[Main]\n1N=Kopec\n") << QByteArray() << true
                                           << QStringList{"Kopec"} << 0;

    static const char zeroText[] = "[Main]\n1N=Ko\0pec\n\0\0\0\n2N=Druh\xc3\xa1\n3N=\0\n";
    const QByteArray zeros(zeroText, sizeof zeroText - 1);
    QTest::newRow("zero bytes") << zeros << zeros << false
                                << QStringList{QStringLiteral("Ko") + QChar(0) + QStringLiteral("pec"), QStringLiteral("Druhá"),
                                               QString(QChar(0))}
                                << 3;
}

void tst_Faults::brokenListFiles()
{
    QFETCH(QByteArray, stations);
    QFETCH(QByteArray, pages);
    QFETCH(bool, pagesIsFolder);
    QFETCH(QStringList, stationNames);
    QFETCH(int, pageCount);

    ProgramFolder folder;
    folder.writeDataFile(QStringLiteral("tpl.ini"), stations);
    if (pagesIsFolder)
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Data/pwc.ini")));
    else
        folder.writeDataFile(QStringLiteral("pwc.ini"), pages);
    QFile settings(platform::settingsFilePath());
    QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[ZiskDat]\nZDK=" + folder.recorderPath().toUtf8() + "\n[Obecne]\nOffline=1\n");
    settings.close();

    MainWindow window;
    const QString unknown = control<QLabel>(&window, "startedLabel")->text();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The start-up sequence ran to its end: the time is shown and the lists are filled.
    QVERIFY(control<QLabel>(&window, "startedLabel")->text() != unknown);
    QStringList names;
    for (int i = 0; i < control<QComboBox>(&window, "stationCombo")->count(); ++i)
        names.append(control<QComboBox>(&window, "stationCombo")->itemText(i));
    QCOMPARE(names, stationNames);
    QCOMPARE(control<QComboBox>(&window, "pageCombo")->count(), pageCount);

    bool answered = false;
    QTimer::singleShot(0, this, [&answered] { answered = true; });
    QTRY_VERIFY(answered);
    QFile::remove(platform::settingsFilePath());
}

WIDGET_TEST_MAIN(tst_Faults)
#include "tst_faults.moc"
