#include "viewer/update/UpdateCycle.h"

#include "viewer/program/ListFiles.h"
#include "viewer/reading/UpdateInterval.h"
#include "viewer/update/DownloaderRuns.h"
#include "viewer/update/RetrySchedule.h"

#include "platform/HandlerGuard.h"
#include "platform/SleepWatcher.h"
#include "platform/Timer.h"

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
    connect(m_recordWait, &QTimer::timeout, this, platform::guarded([this] { giveUpWaiting(); }));
    connect(m_downloads, &DownloaderRuns::updateFailed, this, platform::guarded([this] { onDownloaderFailed(); }));
    connect(m_retry, &RetrySchedule::due, this, platform::guarded([this] { startUpdate(); }));
    // The network may not be back at once; a failure then starts the retries.
    connect(m_sleepWatcher, &platform::SleepWatcher::resumed, this, platform::guarded([this] { startUpdate(); }));
}

// Stops the tick until the record comes; the downloader is not waited for.
void UpdateCycle::startUpdate()
{
    if (m_settings.offline())
        return;
    emit updateStarted();
    m_timer->setEnabled(false);
    m_recordWait->start(kRecordWaitMs);
    m_downloads->start(m_settings.downloader(), m_stationParameters);
}

// The list is read anew: a changed entry counts from its next choice.
void UpdateCycle::chooseStation(int position)
{
    m_stationParameters = readListField(thermometerListPath(), position, u'C');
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
void UpdateCycle::giveUpWaiting()
{
    m_timer->setEnabled(true);
    emit updateFailed();
}

// Retries come on top of the cycle.
void UpdateCycle::onDownloaderFailed()
{
    m_recordWait->stop();
    giveUpWaiting();
    if (!m_settings.offline())
        m_retry->updateFailed(periodSeconds());
}
