#include "viewer/update/DownloaderRuns.h"

DownloaderRuns::DownloaderRuns(QObject *parent) : QObject(parent) { }

void DownloaderRuns::start(const QString &program, const QString &parameterText,
                           const platform::ProgramRun::Environment &environment)
{
    try {
        auto *run = new platform::ProgramRun(program, parameterText, this, environment);
        m_runs.insert(run, m_records);
        connect(run, &platform::ProgramRun::finished, this,
                [this, run](int exitStatus, bool crashed) { onRunEnded(run, exitStatus, crashed); });
    } catch (const platform::ProgramStartError &error) {
        failWithoutRun(UpdateFailure::ofStart(program, error.code()));
    }
}

void DownloaderRuns::failWithoutRun(const UpdateFailure &failure)
{
    qWarning("%s", qPrintable(failure.text()));
    m_failure = failure;
    // Told after the update action has run to its end, as a run's end is.
    QMetaObject::invokeMethod(this, &DownloaderRuns::reportWhenAllEnded, Qt::QueuedConnection);
}

void DownloaderRuns::recordArrived()
{
    ++m_records;
    m_failure.reset();
}

void DownloaderRuns::onRunEnded(platform::ProgramRun *run, int exitStatus, bool crashed)
{
    const int recordsAtStart = m_runs.take(run);
    run->deleteLater();
    if ((exitStatus != 0 || crashed) && recordsAtStart == m_records)
        m_failure = UpdateFailure::ofRun(exitStatus, crashed, run->errorOutput());
    reportWhenAllEnded();
}

void DownloaderRuns::reportWhenAllEnded()
{
    if (!m_runs.isEmpty() || !m_failure)
        return;
    const UpdateFailure failure = *std::exchange(m_failure, std::nullopt);
    emit updateFailed(failure);
}
