#include "viewer/update/DownloaderRuns.h"

#include <QSignalSpy>
#include <QTest>

// Real processes stand in for the downloader: a shell that ends as told.
class tst_DownloaderRuns : public QObject
{
    Q_OBJECT
private slots:
    void updateFailsWhenTheLastRunHasEnded_data();
    void updateFailsWhenTheLastRunHasEnded();
};

void tst_DownloaderRuns::updateFailsWhenTheLastRunHasEnded_data()
{
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<QStringList>("scripts");
    QTest::addColumn<bool>("recordArrives");
    QTest::addColumn<int>("failedUpdates");
    const QString sh = QStringLiteral("sh");
    QTest::newRow("success") << QStringList{sh} << QStringList{"exit 0"} << false << 0;
    QTest::newRow("failure status") << QStringList{sh} << QStringList{"exit 3"} << false << 1;
    QTest::newRow("ended by a signal") << QStringList{sh} << QStringList{"kill -KILL $$"} << false << 1;
    QTest::newRow("downloader missing") << QStringList{"/nonexistent/zdk"} << QStringList{""} << false << 1;
    QTest::newRow("a record came after it started") << QStringList{sh} << QStringList{"sleep 0.3; exit 3"} << true << 0;
    QTest::newRow("a failure waits for the run beside it")
        << QStringList{sh, sh} << QStringList{"exit 3", "sleep 0.5; exit 0"} << false << 1;
    QTest::newRow("two failing runs are one failed update")
        << QStringList{sh, sh} << QStringList{"exit 3", "sleep 0.3; exit 4"} << false << 1;
}

void tst_DownloaderRuns::updateFailsWhenTheLastRunHasEnded()
{
    QFETCH(QStringList, programs);
    QFETCH(QStringList, scripts);
    QFETCH(bool, recordArrives);
    QFETCH(int, failedUpdates);
    DownloaderRuns runs;
    QList<int> underWayAtFailure;
    connect(&runs, &DownloaderRuns::updateFailed, this, [&] { underWayAtFailure.append(runs.runsUnderWay()); });

    if (programs.first().startsWith(u'/'))
        QTest::ignoreMessage(QtWarningMsg, "Program \"/nonexistent/zdk\" cannot be started: No such file or directory");
    for (qsizetype i = 0; i < programs.size(); ++i)
        runs.start(programs[i], scripts[i].isEmpty() ? QString() : QStringLiteral("-c \"%1\"").arg(scripts[i]));
    if (recordArrives)
        runs.recordArrived();

    QTRY_COMPARE_WITH_TIMEOUT(runs.runsUnderWay(), 0, 10000);
    // A failure that is told comes once all runs have ended: nothing more is on the way.
    QCoreApplication::processEvents();
    QCOMPARE(underWayAtFailure, QList<int>(failedUpdates, 0));
}

QTEST_GUILESS_MAIN(tst_DownloaderRuns)
#include "tst_downloaderruns.moc"
