#include "tests/support/TrayHost.h"

#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

namespace {

// The captions of the program's windows, read over the bus as a peer reads them.
QStringList captions(const QString &service)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/local/WindowText"),
                                                       QStringLiteral("local.WindowText.Publisher"), QStringLiteral("Windows"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    QStringList found;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return found;
    const QDBusArgument windows = reply.arguments().constFirst().value<QDBusArgument>();
    windows.beginArray();
    while (!windows.atEnd()) {
        uint id = 0;
        QString caption;
        qint64 activated = 0;
        windows.beginStructure();
        windows >> id >> caption >> activated;
        windows.endStructure();
        found.append(caption);
    }
    windows.endArray();
    return found;
}

} // namespace

// The real program, in a program folder of its own, ended the ways a desktop
// session ends programs.
class tst_SessionEnd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void signalClosesThroughTheClosePath_data();
    void signalClosesThroughTheClosePath();
    void sessionManagerLogoutClosesThroughTheClosePath_data();
    void sessionManagerLogoutClosesThroughTheClosePath();
    void failedSaveIsReportedAndTheProgramEnds();

private:
    void start(const QByteArray &settings, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    QByteArray settings() const;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QProcess> m_program;
};

void tst_SessionEnd::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("Data")));
    QVERIFY(QFile::copy(QStringLiteral(TEST_BIN_DIR "/ovzdusak2"), m_folder->filePath(QStringLiteral("ovzdusak2"))));
    m_program = std::make_unique<QProcess>();
}

// Started and past its start-up: the settings are loaded, offline mode
// shows in the caption.
void tst_SessionEnd::start(const QByteArray &contents, const QProcessEnvironment &environment)
{
    QFile file(m_folder->filePath(QStringLiteral("ovzdusak2.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
    file.close();
    m_program->setWorkingDirectory(m_folder->path());
    m_program->setProcessEnvironment(environment);
    m_program->start(m_folder->filePath(QStringLiteral("ovzdusak2")), {});
    QVERIFY(m_program->waitForStarted());
    const QString service = QStringLiteral("local.WindowText.p%1").arg(m_program->processId());
    QTRY_VERIFY_WITH_TIMEOUT(captions(service).contains(QStringLiteral("Ovzdušák2 [Offline]")), 30000);
}

QByteArray tst_SessionEnd::settings() const
{
    QFile file(m_folder->filePath(QStringLiteral("ovzdusak2.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_SessionEnd::signalClosesThroughTheClosePath_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("saveOnExit");
    QTest::newRow("SIGTERM, save at exit") << int(SIGTERM) << true;
    QTest::newRow("SIGINT, save at exit") << int(SIGINT) << true;
    QTest::newRow("SIGHUP, save at exit") << int(SIGHUP) << true;
    QTest::newRow("SIGTERM, no save at exit") << int(SIGTERM) << false;
}

void tst_SessionEnd::signalClosesThroughTheClosePath()
{
    QFETCH(int, signal);
    QFETCH(bool, saveOnExit);
    const QByteArray initial = QByteArray("[Obecne]\nOffline=1\nStartOvz=0\nSaveExit=") + (saveOnExit ? "1" : "0") + '\n';
    start(initial);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(::kill(pid_t(m_program->processId()), signal), 0);
    QVERIFY(m_program->waitForFinished(20000));
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 0);
    if (saveOnExit) {
        // Every setting written, those from the panel among them.
        QVERIFY2(settings().contains("[TinyOvz]") && settings().contains("Alpha="), settings().constData());
        QVERIFY(settings().contains("SaveExit=1"));
    } else {
        QCOMPARE(settings(), initial);
    }
}

void tst_SessionEnd::sessionManagerLogoutClosesThroughTheClosePath_data()
{
    QTest::addColumn<bool>("inTray");
    QTest::newRow("window shown") << false;
    QTest::newRow("window in the tray") << true;
}

// A logout under an X11 session manager: it asks the program to save itself
// for a shutdown, then to die. A window in the tray is hidden, which Qt's own
// handling of the request passes over.
void tst_SessionEnd::sessionManagerLogoutClosesThroughTheClosePath()
{
    QFETCH(bool, inTray);
    std::unique_ptr<TrayHost> trayHost;
    if (inTray) {
        trayHost = std::make_unique<TrayHost>();
        QVERIFY(trayHost->isRunning());
    }
    QProcess manager;
    manager.start(QStringLiteral(TEST_BIN_DIR "/session-manager"), {});
    QVERIFY(manager.waitForReadyRead(10000));
    const QByteArray address = manager.readLine().trimmed();
    QVERIFY2(address.startsWith("address "), address.constData());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SESSION_MANAGER"), QString::fromLatin1(address.mid(8)));

    start(QByteArray("[Obecne]\nOffline=1\nStartOvz=0\nSaveExit=1\nStartMin=") + (inTray ? "1" : "0") + '\n', environment);
    if (QTest::currentTestFailed())
        return;
    if (inTray)
        QTRY_COMPARE(trayHost->items().size(), 1);
    QByteArray steps;
    QTRY_VERIFY2_WITH_TIMEOUT((steps += manager.readAllStandardOutput()).contains("registered"), steps.constData(), 10000);
    manager.write("logout\n");
    QVERIFY(manager.waitForBytesWritten(5000));
    QTRY_VERIFY2_WITH_TIMEOUT(m_program->state() == QProcess::NotRunning,
                              (steps += manager.readAllStandardOutput()).constData(), 20000);
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 0);
    QVERIFY2(settings().contains("[TinyOvz]") && settings().contains("Alpha="), settings().constData());

    manager.closeWriteChannel();
    QVERIFY(manager.waitForFinished(10000));
}

// Nobody is there to answer a box: the reason goes to standard error, the
// program ends, and its status says that something was lost.
void tst_SessionEnd::failedSaveIsReportedAndTheProgramEnds()
{
    start("[Obecne]\nOffline=1\nStartOvz=0\nSaveExit=1\n");
    if (QTest::currentTestFailed())
        return;
    // A folder in the settings file's place: no write can replace it.
    const QString path = m_folder->filePath(QStringLiteral("ovzdusak2.ini"));
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path + QStringLiteral("/occupied")));

    QCOMPARE(::kill(pid_t(m_program->processId()), SIGTERM), 0);
    QVERIFY(m_program->waitForFinished(20000));
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 1);
    const QString errors = QString::fromUtf8(m_program->readAllStandardError());
    QVERIFY2(errors.contains(QStringLiteral("Unable to write to ") + path), qPrintable(errors));
}

QTEST_GUILESS_MAIN(tst_SessionEnd)
#include "tst_sessionend.moc"
