#include "viewer/update/DownloaderRuns.h"
#include "viewer/program/Endpoints.h"
#include "viewer/update/RetrySchedule.h"
#include "viewer/program/PictureSets.h"
#include "viewer/window/TextFit.h"
#include "viewer/window/MainWindow.h"
#include "viewer/reading/WeatherRecord.h"

#include "platform/Clock.h"
#include "platform/DateTimeText.h"
#include "platform/Pie.h"
#include "platform/Shell.h"
#include "platform/StatusBar.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

const QString kReady = QStringLiteral("Pocasi");

} // namespace

void MainWindow::onRecordReceived()
{
    if (m_recordEdit->text() == kReady)
        return;
    const QString text = withoutLineEnd(m_recordEdit->text());
    const WeatherRecord record(text);

    m_statusBar->setPanelText(1, platform::nowText());
    if (!record.temperature.isEmpty())
        showTemperature(record.temperature);
    showStationName(record.station);
    showWind(record.windText(), windSector(record.windDirection));
    showReading(m_cloudinessLabel, record.cloudiness);
    // From the whole texts: a label may show its text shortened.
    const QString hint = record.trayHint(platform::nowText());
    m_forecast = record.forecast;
    alignControls();
    m_statusBar->setPanelText(2, record.linkText);
    m_linkAddress = record.linkAddress;
    m_readingStatus.recordArrived(hint);
    finishRecord();
    keepInHistory(text);
}

// The edit is ready for the next delivery, and the update cycle runs again.
void MainWindow::finishRecord()
{
    m_recordEdit->setText(kReady);
    m_recordWait->stop();
    m_updateTimer->setEnabled(true);
    m_lastRecordAtMs = platform::clockMs();
    showReading(m_ageLabel, QStringLiteral("0"));
    m_updateButton->setEnabled(true);
    m_downloads->recordArrived();
    m_retry->reset();
    showReadingState();
}

void MainWindow::showWind(const QString &wind, std::optional<std::pair<int, int>> sector)
{
    showReading(m_windLabel, wind);
    m_windPie->setAccessibleDescription(wind);
    m_windPie->setVisible(true);
    if (sector)
        m_windPie->setAngles(sector->first, sector->second);
    else
        m_windPie->setVisible(false);
}

// A temperature that is not a number is shown as received; the pictures then
// keep what they showed.
void MainWindow::showTemperature(const QString &text)
{
    const auto celsius = temperatureValue(text);
    if (!celsius) {
        showReading(m_temperatureLabel, text);
        return;
    }
    const int t = *celsius;
    m_trayCelsius = t;
    // Every temperature loads the tray picture anew, the same one too.
    m_shownTrayPicture.reset();
    showReading(m_temperatureLabel, text + QStringLiteral("°C"));
    m_thermometerPicture->setPixmap(m_thermometerPictures.pixmap(thermometerPicture(t), devicePixelRatioF()));
    m_thermometerPicture->setAccessibleDescription(text + QStringLiteral("°C"));
}

void MainWindow::onStatusBarHover(int x)
{
    m_statusBar->setCursor(x > m_statusBar->lastPanelLeft() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The address comes from the network: only web addresses are handed to the desktop.
void MainWindow::onStatusBarPressed(int x)
{
    if (x > m_statusBar->lastPanelLeft() && isWebAddress(m_linkAddress))
        platform::shellOpen(QUrl(m_linkAddress));
}

void MainWindow::openForecastProvider()
{
    platform::shellOpen(QUrl(kForecastProviderAddress));
}
