#include "viewer/TextFit.h"
#include "viewer/ListFiles.h"
#include "viewer/MainWindow.h"

#include "platform/Clock.h"
#include "platform/DateTimeText.h"
#include "platform/IntegerText.h"
#include "platform/Shell.h"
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
#include <limits>
#include <optional>

namespace {

constexpr int kRestoreAfterTicks = 10;

// Seconds between periodic updates, or nothing when the text gives no usable
// interval (0, not a number, or too large for the tick counter).
std::optional<qint64> updatePeriod(const QString &minutes)
{
    const auto m = platform::tryStrToInt(minutes);
    if (!m || *m == 0)
        return std::nullopt;
    const qint64 seconds = qint64(*m) * 60;
    if (seconds > std::numeric_limits<int>::max() || seconds < std::numeric_limits<int>::min())
        return std::nullopt;
    return seconds;
}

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
    if (const auto period = updatePeriod(m_updateIntervalEdit->text()); period && m_tickCount % *period == 0)
        startUpdate();
}

void MainWindow::startUpdate()
{
    if (m_offlineCheck->isChecked())
        return;
    m_trayIcon->setToolTip(QStringLiteral("Aktualizuji..."));
    m_updateButton->setEnabled(false);
    m_updateTimer->setEnabled(false);
    platform::startDetached(m_downloaderPathEdit->text(), m_stationParameters);
    m_recordWait->start(kRecordWaitMs);
}

// The real time since the last record: it goes on while an update waits, while
// offline and while the computer sleeps. Before the first record there is no
// reading to age, and the label counts the ticks.
void MainWindow::showAge()
{
    if (m_lastRecordAtMs)
        showReading(m_ageLabel, QString::number((platform::clockMs() - *m_lastRecordAtMs) / 1000));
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
    m_trayIcon->setToolTip(QStringLiteral("Aktualizace se nezdařila"));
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
