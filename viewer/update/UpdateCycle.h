#pragma once

#include "viewer/reading/UpdateFailure.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class DownloaderRuns;
class QTimer;
class RetrySchedule;

namespace platform {
class SleepWatcher;
class Timer;
} // namespace platform

// The update cycle: the one-second tick, the update action that starts the
// downloader for the chosen station, the wait for its record, retries after a
// failed update and an update after a wake from sleep.
//
// It reads the settings it needs at the moment of use, through the calls the
// window gives it (offline mode and the downloader from the settings panel,
// the interval from the top panel). It tells the window of each tick and of
// each update that starts or fails, and why it failed; the window runs the tick's steps, shows
// the update's state in the tray and the top panel, and reports every record
// (recordArrived()).
class UpdateCycle : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        std::function<bool()> offline;
        std::function<QString()> downloader;
        // Minutes between periodic updates, as typed.
        std::function<QString()> updateInterval;
    };

    // How long an update waits for its record before it counts as failed.
    static constexpr int kRecordWaitMs = 90000;

    UpdateCycle(Settings settings, QObject *parent);

    // The update action; nothing while offline.
    void startUpdate();
    // The station at a position of the thermometer list is updated from now on, starting at once.
    void chooseStation(int position);
    const QString &stationParameters() const { return m_stationParameters; }
    // The chosen station's name in the list.
    const QString &stationName() const { return m_stationName; }

    // A tick's first step, which counts it, and its last, the periodic update when due.
    int countTick();
    void updateIfDue();
    int tickCount() const { return m_tickCount; }
    // Seconds between periodic updates; none when they are off.
    std::optional<qint64> periodSeconds() const;

    // A record came: the tick runs again and the retries stop.
    void recordArrived();
    // Offline stops the tick and the retries; back online the tick runs.
    void setOffline(bool offline);
    bool isWaitingForRecord() const;

Q_SIGNALS:
    void ticked();
    void updateStarted();
    // No record came: the downloader failed, or it took too long, or the
    // station's list entry cannot be read.
    void updateFailed(const UpdateFailure &failure);
    // The computer woke from sleep (an update follows at once).
    void resumed();

private:
    void giveUpWaiting(const UpdateFailure &failure);
    void onDownloaderFailed(const UpdateFailure &failure);

    Settings m_settings;
    platform::Timer *m_timer;
    QTimer *m_recordWait;
    DownloaderRuns *m_downloads;
    RetrySchedule *m_retry;
    platform::SleepWatcher *m_sleepWatcher;
    QString m_stationParameters;
    QString m_stationName;
    // Why the chosen station has no parameters: its list cannot be read, or it has none.
    std::optional<UpdateFailure> m_stationProblem;
    int m_tickCount = 0;
};
