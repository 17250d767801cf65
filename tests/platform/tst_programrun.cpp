#include "platform/Error.h"
#include "platform/ProgramRun.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <unistd.h>

// Real programs, started as the viewer starts its downloader.
class tst_ProgramRun : public QObject
{
    Q_OBJECT
private slots:
    void reportsHowTheRunEnded_data();
    void reportsHowTheRunEnded();
    void missingProgramSaysWhy();
    void hearsWhatTheProgramWritesOnStandardError();
    void runsInASessionOfItsOwn();
    void runsOnAfterTheStarterHasEnded();
    void keepsNoneOfTheStartersDescriptors();
};

void tst_ProgramRun::reportsHowTheRunEnded_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("crashed");
    QTest::newRow("success") << "-c \"exit 0\"" << 0 << false;
    QTest::newRow("failure status") << "-c \"exit 3\"" << 3 << false;
    QTest::newRow("ended by a signal") << "-c \"kill -TERM $$\"" << int(SIGTERM) << true;
}

void tst_ProgramRun::reportsHowTheRunEnded()
{
    QFETCH(QString, parameters);
    QFETCH(int, status);
    QFETCH(bool, crashed);
    platform::ProgramRun run(QStringLiteral("sh"), parameters);
    QSignalSpy finished(&run, &platform::ProgramRun::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).toInt(), status);
    QCOMPARE(finished.first().at(1).toBool(), crashed);
    // Collected: no zombie is left behind.
    QCOMPARE(::kill(run.pid(), 0), -1);
}

void tst_ProgramRun::missingProgramSaysWhy()
{
    try {
        platform::ProgramRun run(QStringLiteral("/nonexistent/zdk"), QStringLiteral("http://127.0.0.1:9/"));
        QFAIL("A missing program was started");
    } catch (const platform::ProgramStartError &error) {
        QCOMPARE(error.message(),
                 QStringLiteral("Program \"/nonexistent/zdk\" cannot be started: No such file or directory"));
        QCOMPARE(error.code(), ENOENT);
    }
}

// The variables given are set for the program; its standard error is heard
// up to its end.
void tst_ProgramRun::hearsWhatTheProgramWritesOnStandardError()
{
    platform::ProgramRun run(QStringLiteral("sh"), QStringLiteral("-c \"echo $WHO: $HOME >&2; exit 2\""), nullptr,
                             {{"WHO", "Ovzdušák2"}, {"HOME", "/nikde"}});
    QSignalSpy finished(&run, &platform::ProgramRun::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().at(0).toInt(), 2);
    QCOMPARE(QString::fromUtf8(run.errorOutput()), QStringLiteral("Ovzdušák2: /nikde\n"));
}

// A Ctrl+C in the terminal that started the viewer must not end it.
void tst_ProgramRun::runsInASessionOfItsOwn()
{
    platform::ProgramRun run(QStringLiteral("sleep"), QStringLiteral("30"));
    QCOMPARE(getsid(run.pid()), run.pid());
    QVERIFY(getsid(run.pid()) != getsid(0));
    QSignalSpy finished(&run, &platform::ProgramRun::finished);
    ::kill(run.pid(), SIGKILL);
    QVERIFY(finished.wait(10000));
}

void tst_ProgramRun::runsOnAfterTheStarterHasEnded()
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("finished"));
    QProcess starter;
    starter.start(QStringLiteral(TEST_BIN_DIR "/program-starter"),
                  {QStringLiteral("sh"), QStringLiteral("-c \"sleep 1; echo done > '%1'\"").arg(marker)});
    QVERIFY(starter.waitForFinished(10000));
    QCOMPARE(starter.exitCode(), 0);
    QVERIFY(!QFile::exists(marker));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
}

// A pipe the starter leaves open to children would stay open as long as the
// program runs, after the starter has gone too.
void tst_ProgramRun::keepsNoneOfTheStartersDescriptors()
{
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    platform::ProgramRun run(QStringLiteral("sh"),
                             QStringLiteral("-c \"test -e /proc/self/fd/2 && test ! -e /proc/self/fd/%1 && test ! -e "
                                            "/proc/self/fd/%2\"")
                                 .arg(ends[0])
                                 .arg(ends[1]));
    QSignalSpy finished(&run, &platform::ProgramRun::finished);
    QVERIFY(finished.wait(10000));
    ::close(ends[0]);
    ::close(ends[1]);
    QCOMPARE(finished.first().at(0).toInt(), 0);
}

QTEST_GUILESS_MAIN(tst_ProgramRun)
#include "tst_programrun.moc"
