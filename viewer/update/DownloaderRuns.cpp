#include "viewer/update/DownloaderRuns.h"

#include "platform/Error.h"
#include "platform/ProgramRun.h"

DownloaderRuns::DownloaderRuns(QObject *parent) : QObject(parent) { }

void DownloaderRuns::start(const QString &program, const QString &parameterText)
{
    try {
        auto *run = new platform::ProgramRun(program, parameterText, this);
        m_runs.insert(run, m_records);
        connect(run, &platform::ProgramRun::finished, this,
                [this, run](int exitStatus, bool crashed) { onRunEnded(run, exitStatus, crashed); });
    } catch (const platform::Error &error) {
        qWarning("%s", qPrintable(error.message()));
        m_failed = true;
        // Told after the update action has run to its end, as a run's end is.
        QMetaObject::invokeMethod(this, &DownloaderRuns::reportWhenAllEnded, Qt::QueuedConnection);
    }
}

void DownloaderRuns::recordArrived()
{
    ++m_records;
    m_failed = false;
}

void DownloaderRuns::onRunEnded(platform::ProgramRun *run, int exitStatus, bool crashed)
{
    const int recordsAtStart = m_runs.take(run);
    run->deleteLater();
    if ((exitStatus != 0 || crashed) && recordsAtStart == m_records)
        m_failed = true;
    reportWhenAllEnded();
}

void DownloaderRuns::reportWhenAllEnded()
{
    if (!m_runs.isEmpty() || !m_failed)
        return;
    m_failed = false;
    emit updateFailed();
}
