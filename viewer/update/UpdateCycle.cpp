#include "viewer/update/UpdateCycle.h"

#include "viewer/program/ListFiles.h"
#include "viewer/reading/UpdateInterval.h"
#include "viewer/update/DownloaderRuns.h"
#include "viewer/update/RetrySchedule.h"

#include "platform/HandlerGuard.h"
#include "platform/SleepWatcher.h"
#include "platform/Timer.h"
#include "platform/windowtext/WindowTextProtocol.h"

#include <QTimer>

UpdateCycle::UpdateCycle(Settings settings, QObject *parent)
      : QObject(parent), m_settings(std::move(settings)), m_timer(new platform::Timer(1000, this)),
        m_recordWait(new QTimer(this)), m_downloads(new DownloaderRuns(this)), m_retry(new RetrySchedule(this)),
        m_sleepWatcher(new platform::SleepWatcher(this))
{
    m_timer->setObjectName(QStringLiteral("updateTimer"));
    m_recordWait->setObjectName(QStringLiteral("recordWait"));
    m_recordWait->setSingleShot(true);
    m_sleepWatcher->setObjectName(QStringLiteral("sleepWatcher"));

    connect(m_timer, &platform::Timer::OnTimer, this, &UpdateCycle::ticked);
    connect(m_recordWait, &QTimer::timeout, this,
            platform::guarded([this] { giveUpWaiting(UpdateFailure::ofNoRecordWithin(kRecordWaitMs / 1000)); }));
    connect(m_downloads, &DownloaderRuns::updateFailed, this, [this](const UpdateFailure &failure) {
        platform::runGuarded([&] { onDownloaderFailed(failure); });
    });
    connect(m_retry, &RetrySchedule::due, this, platform::guarded([this] { startUpdate(); }));
    // The network may not be back at once; a failure then starts the retries.
    connect(m_sleepWatcher, &platform::SleepWatcher::resumed, this, platform::guarded([this] { startUpdate(); }));
    connect(m_sleepWatcher, &platform::SleepWatcher::resumed, this, &UpdateCycle::resumed);
}

// Stops the tick until the record comes; the downloader is not waited for.
// It tells its record to this program alone (the bus name the window is
// published under), and knows the station by its name in the list. Without
// parameters it would only say that it needs some: the list's problem is told
// instead.
void UpdateCycle::startUpdate()
{
    if (m_settings.offline())
        return;
    emit updateStarted();
    m_timer->setEnabled(false);
    m_recordWait->start(kRecordWaitMs);
    if (m_stationProblem) {
        m_downloads->failWithoutRun(*m_stationProblem);
        return;
    }
    m_downloads->start(m_settings.downloader(), m_stationParameters,
                       {{"OVZDUSAK2_RECIPIENT", platform::windowTextServiceName().toUtf8()},
                        {"OVZDUSAK2_STATION_NAME", m_stationName.toUtf8()}});
}

// The list is read anew: a changed entry counts from its next choice.
void UpdateCycle::chooseStation(int position)
{
    const QString list = thermometerListPath();
    m_stationParameters = readListField(list, position, u'C');
    m_stationName = readListField(list, position, u'N');
    m_stationProblem.reset();
    if (m_stationParameters.trimmed().isEmpty())
        m_stationProblem = UpdateFailure{stationListProblem(list, position), {}};
    startUpdate();
}

int UpdateCycle::countTick()
{
    return ++m_tickCount;
}

// The schedule follows the ticks, not the clock: waiting and offline time do not count.
void UpdateCycle::updateIfDue()
{
    if (const auto period = periodSeconds(); period && m_tickCount % *period == 0)
        startUpdate();
}

std::optional<qint64> UpdateCycle::periodSeconds() const
{
    return updatePeriodSeconds(m_settings.updateInterval());
}

void UpdateCycle::recordArrived()
{
    m_recordWait->stop();
    m_timer->setEnabled(true);
    m_downloads->recordArrived();
    m_retry->reset();
}

void UpdateCycle::setOffline(bool offline)
{
    if (offline)
        m_retry->reset();
    m_timer->setEnabled(!offline);
}

bool UpdateCycle::isWaitingForRecord() const
{
    return m_recordWait->isActive();
}

// No record came: the cycle goes on as after a record.
void UpdateCycle::giveUpWaiting(const UpdateFailure &failure)
{
    m_timer->setEnabled(true);
    emit updateFailed(failure);
}

// Retries come on top of the cycle.
void UpdateCycle::onDownloaderFailed(const UpdateFailure &failure)
{
    m_recordWait->stop();
    giveUpWaiting(failure);
    if (!m_settings.offline())
        m_retry->updateFailed(periodSeconds());
}
