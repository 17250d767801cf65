#include "platform/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <signal.h>

namespace {

// A program folder with its own copy of the program and its settings file.
class CopiedProgram
{
public:
    CopiedProgram()
    {
        QFile::copy(QStringLiteral(TEST_BIN_DIR "/ovzdusak2"), program());
        QDir(m_folder.path()).mkpath(QStringLiteral("Data"));
        QFile settings(settingsFile());
        settings.open(QIODevice::WriteOnly);
        // No station list: no downloader is started.
        settings.write("[Obecne]\nStartOvz=0\n");
    }

    QString program() const { return m_folder.filePath(QStringLiteral("ovzdusak2")); }
    QString settingsFile() const { return program() + QStringLiteral(".ini"); }

    // Started in its folder; the test's display and bus are its own.
    std::unique_ptr<QProcess> start() const
    {
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(m_folder.path());
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(program(), {});
        return process;
    }

private:
    QTemporaryDir m_folder;
};

bool owned(const QString &service)
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(service);
}

void stop(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
}

// The visible top-level windows of a process, as the X server knows them.
QStringList windowsOf(qint64 pid)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                  QString::number(pid)});
    search.waitForFinished(10000);
    return QString::fromLatin1(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

bool windowText(qint64 pid, QString *title)
{
    const QStringList windows = windowsOf(pid);
    if (windows.isEmpty())
        return false;
    QProcess name;
    name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), windows.constFirst()});
    name.waitForFinished(10000);
    *title = QString::fromUtf8(name.readAllStandardOutput()).trimmed();
    return true;
}

// A person presses Enter in the process's only window.
bool pressEnterIn(qint64 pid)
{
    const QStringList windows = windowsOf(pid);
    return windows.size() == 1
        && QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                                          windows.constFirst(), QStringLiteral("key"),
                                                          QStringLiteral("Return")})
        == 0;
}

} // namespace

// One running copy per installation, with real processes on this test's own
// session bus.
class tst_SingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void aNameHeldByAnotherProgramIsNotTrusted();
    void secondStartEndsWhileTheFirstRuns();
    void aCopyThatDoesNotAnswerIsShownInABox();
    void copiesInOtherFoldersRunSideBySide();
};

// This test, which is no copy of the program, holds the name of the folder's
// copy: the program started there is not told to end by it, and runs.
void tst_SingleInstance::aNameHeldByAnotherProgramIsNotTrusted()
{
    CopiedProgram copy;
    platform::SingleInstance impostor(copy.settingsFile());
    QVERIFY(impostor.isFirst());
    QSignalSpy forward(&impostor, &platform::SingleInstance::bringForwardRequested);
    const auto started = copy.start();
    QVERIFY(started->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(owned(QStringLiteral("local.WindowText.p%1").arg(started->processId())), 30000);
    QCOMPARE(started->state(), QProcess::Running);
    QCOMPARE(forward.size(), 0);
    stop(*started);
}

void tst_SingleInstance::secondStartEndsWhileTheFirstRuns()
{
    CopiedProgram copy;
    const auto first = copy.start();
    QVERIFY(first->waitForStarted());
    const QString window = QStringLiteral("local.WindowText.p%1").arg(first->processId());
    QTRY_VERIFY_WITH_TIMEOUT(owned(window), 30000);
    QVERIFY(owned(platform::SingleInstance::serviceName(copy.settingsFile())));

    const auto second = copy.start();
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(owned(window));

    // Once the first has ended, the next start runs.
    stop(*first);
    QTRY_VERIFY_WITH_TIMEOUT(!owned(platform::SingleInstance::serviceName(copy.settingsFile())), 10000);
    const auto third = copy.start();
    QVERIFY(third->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(owned(QStringLiteral("local.WindowText.p%1").arg(third->processId())), 30000);
    stop(*third);
}

// A running copy that hangs: the next start says so in a box, which a person
// answers, and ends with a failure instead of vanishing without a word.
void tst_SingleInstance::aCopyThatDoesNotAnswerIsShownInABox()
{
    CopiedProgram copy;
    const auto first = copy.start();
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(owned(QStringLiteral("local.WindowText.p%1").arg(first->processId())), 30000);
    QCOMPARE(::kill(pid_t(first->processId()), SIGSTOP), 0);

    const auto second = copy.start();
    QVERIFY(second->waitForStarted());
    QString title;
    QTRY_VERIFY_WITH_TIMEOUT(windowText(second->processId(), &title), 30000);
    QCOMPARE(title, QStringLiteral("Ovzdušák2"));
    QCOMPARE(second->state(), QProcess::Running);
    QVERIFY(pressEnterIn(second->processId()));
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitCode(), 1);

    ::kill(pid_t(first->processId()), SIGCONT);
    stop(*first);
}

void tst_SingleInstance::copiesInOtherFoldersRunSideBySide()
{
    CopiedProgram here;
    CopiedProgram there;
    const auto first = here.start();
    const auto second = there.start();
    QVERIFY(first->waitForStarted());
    QVERIFY(second->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(owned(QStringLiteral("local.WindowText.p%1").arg(first->processId())), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(owned(QStringLiteral("local.WindowText.p%1").arg(second->processId())), 30000);
    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(second->state(), QProcess::Running);
    stop(*first);
    stop(*second);
}

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_singleinstance.moc"
