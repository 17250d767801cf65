#include "viewer/window/TextFit.h"
#include "viewer/program/ListFiles.h"
#include "viewer/update/DownloaderRuns.h"
#include "viewer/window/MainWindow.h"
#include "viewer/reading/UpdateInterval.h"

#include "platform/Clock.h"
#include "platform/DateTimeText.h"
#include "platform/IntegerText.h"
#include "platform/StatusBar.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"

#include <QCheckBox>
#include "platform/ElidingComboBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kRestoreAfterTicks = 10;

} // namespace

void MainWindow::onUpdateTick()
{
    ++m_tickCount;
    if (m_tickCount == m_hoverTick + kRestoreAfterTicks)
        setOpacityValue(platform::StrToInt(m_opacityEdit->text()));
    if (m_lastRecordAtMs)
        showAge();
    else
        showReading(m_ageLabel, QString::number(platform::StrToInt(m_ageLabel->text()) + 1));
    m_statusBar->setPanelText(0, platform::nowText());
    if (const auto period = updatePeriodSeconds(m_updateIntervalEdit->text()); period && m_tickCount % *period == 0)
        startUpdate();
}

void MainWindow::startUpdate()
{
    if (m_offlineCheck->isChecked())
        return;
    m_readingStatus.updateStarted();
    m_updateButton->setEnabled(false);
    m_updateTimer->setEnabled(false);
    m_recordWait->start(kRecordWaitMs);
    showReadingState();
    m_downloads->start(m_downloaderPathEdit->text(), m_stationParameters);
}

// The real time since the last record: it goes on while an update waits, while
// offline and while the computer sleeps. Before the first record there is no
// reading to age, and the label counts the ticks. With the age, whether the
// reading has gone stale.
void MainWindow::showAge()
{
    if (m_lastRecordAtMs)
        showReading(m_ageLabel, QString::number((platform::clockMs() - *m_lastRecordAtMs) / 1000));
    showReadingState();
}

bool MainWindow::isWaitingForRecord() const
{
    return m_recordWait->isActive();
}

// No record came: the cycle goes on as after a record, and the tray says so.
void MainWindow::giveUpWaiting()
{
    m_updateTimer->setEnabled(true);
    m_updateButton->setEnabled(true);
    m_readingStatus.updateFailed(QDateTime::currentDateTime());
    showReadingState();
}

void MainWindow::fillLists()
{
    m_stationCombo->clear();
    m_stationCombo->addItems(readListNames(thermometerListPath()));
    m_pageCombo->clear();
    m_pageCombo->addItems(readListNames(pageListPath()));
}

void MainWindow::onStationChosen()
{
    m_stationParameters = readListField(thermometerListPath(), m_stationCombo->currentIndex(), u'C');
    startUpdate();
}
