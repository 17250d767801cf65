#pragma once

#include <QHash>
#include <QObject>
#include <QString>

namespace platform {
class ProgramRun;
}

// The downloader runs that updates start, and how they end. The program does
// not wait for them; a run left under way when it ends finishes on its own.
// Several runs may be under way at once: an update has failed when the last
// of them has ended, at least one ended in failure, and no record has come
// since that one started.
class DownloaderRuns : public QObject
{
    Q_OBJECT
public:
    explicit DownloaderRuns(QObject *parent = nullptr);

    // A downloader that cannot be started is a failed run; why goes to stderr.
    void start(const QString &program, const QString &parameterText);
    void recordArrived();
    int runsUnderWay() const { return int(m_runs.size()); }

Q_SIGNALS:
    void updateFailed();

private:
    void onRunEnded(platform::ProgramRun *run, int exitStatus, bool crashed);
    void reportWhenAllEnded();

    // Every record counts; a run remembers the count at its start.
    int m_records = 0;
    bool m_failed = false;
    QHash<platform::ProgramRun *, int> m_runs;
};
