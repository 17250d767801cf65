#include "viewer/update/DownloaderRuns.h"
#include "viewer/window/MainWindow.h"
#include "viewer/update/RetrySchedule.h"
#include "viewer/reading/UpdateInterval.h"

#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/SleepWatcher.h"
#include "platform/TrayIcon.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// A warning colour that reads on the panel's own background, light or dark.
QColor warningColour(const QColor &background)
{
    return background.lightness() >= 128 ? QColor(0xb3, 0x26, 0x1e) : QColor(0xff, 0xb4, 0xa9);
}

} // namespace

void MainWindow::createRecovery()
{
    m_downloads = new DownloaderRuns(this);
    m_retry = new RetrySchedule(this);
    m_sleepWatcher = new platform::SleepWatcher(this);
    m_sleepWatcher->setObjectName(QStringLiteral("sleepWatcher"));

    connect(m_downloads, &DownloaderRuns::updateFailed, this, platform::guarded([this] { onUpdateFailed(); }));
    connect(m_retry, &RetrySchedule::due, this, platform::guarded([this] { startUpdate(); }));
    // The network may not be back at once; a failure then starts the retries.
    connect(m_sleepWatcher, &platform::SleepWatcher::resumed, this, platform::guarded([this] { startUpdate(); }));
    connect(m_offlineCheck, &QCheckBox::toggled, this, [this](bool offline) {
        if (offline)
            m_retry->reset();
    });
}

std::optional<qint64> MainWindow::readingAgeMs() const
{
    if (!m_lastRecordAtMs)
        return std::nullopt;
    return platform::clockMs() - *m_lastRecordAtMs;
}

// Passes on only what changed: the tray host hears of every new picture and tooltip.
void MainWindow::showReadingState()
{
    const auto age = readingAgeMs();
    const bool stale = m_readingStatus.isStale(age, updatePeriodSeconds(m_updateIntervalEdit->text()));

    const QString toolTip = m_readingStatus.toolTip(age, stale);
    if (toolTip != m_shownToolTip) {
        m_shownToolTip = toolTip;
        m_trayIcon->setToolTip(toolTip);
    }

    const std::pair<std::optional<int>, bool> picture(m_trayCelsius, stale);
    if (picture != m_shownTrayPicture) {
        m_shownTrayPicture = picture;
        if (!m_trayCelsius) {
            m_trayIcon->setIcon(noReadingIcon());
        } else {
            const int t = *m_trayCelsius;
            const platform::ImageList &set = t < 0 ? (stale ? m_staleFrostTrayPictures : m_frostTrayPictures)
                                                   : (stale ? m_staleWarmTrayPictures : m_warmTrayPictures);
            const qint64 index = qAbs(qint64(t));
            m_trayIcon->setIcon(index < set.count()
                                    ? set.icon(int(index))
                                    : temperatureIcon(t, stale ? Freshness::Stale : Freshness::Current));
        }
    }

    if (stale != m_shownStale) {
        m_shownStale = stale;
        const QPalette panel = m_ageLabel->parentWidget()->palette();
        for (QLabel *label : {m_ageCaption, m_ageLabel}) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText,
                             stale ? warningColour(panel.color(QPalette::Window)) : panel.color(QPalette::WindowText));
            label->setPalette(palette);
        }
        m_ageLabel->setAccessibleDescription(stale ? QStringLiteral("Zastaralý údaj") : QString());
    }
}

// The cycle goes on as after a record; retries come on top of it.
void MainWindow::onUpdateFailed()
{
    m_recordWait->stop();
    giveUpWaiting();
    if (!m_offlineCheck->isChecked())
        m_retry->updateFailed(updatePeriodSeconds(m_updateIntervalEdit->text()));
}
