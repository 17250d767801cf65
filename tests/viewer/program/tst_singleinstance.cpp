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

} // namespace

// One running copy per installation, with real processes on this test's own
// session bus.
class tst_SingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondStartBringsTheFirstForwardAndEnds();
    void secondStartEndsWhileTheFirstRuns();
    void copiesInOtherFoldersRunSideBySide();
};

// This test holds the name of the folder's copy, as a running copy does: the
// program started there asks it to come forward and ends.
void tst_SingleInstance::secondStartBringsTheFirstForwardAndEnds()
{
    CopiedProgram copy;
    platform::SingleInstance first(copy.settingsFile());
    QVERIFY(first.isFirst());
    QSignalSpy forward(&first, &platform::SingleInstance::bringForwardRequested);
    const auto second = copy.start();
    QVERIFY(second->waitForStarted());
    QVERIFY(forward.wait(30000));
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(forward.size(), 1);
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
