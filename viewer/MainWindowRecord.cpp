#include "viewer/DownloaderRuns.h"
#include "viewer/Endpoints.h"
#include "viewer/RetrySchedule.h"
#include "viewer/PictureSets.h"
#include "viewer/TextFit.h"
#include "viewer/MainWindow.h"
#include "viewer/WeatherRecord.h"

#include "core/record/FieldValues.h"

#include "platform/Clock.h"
#include "platform/DateTimeText.h"
#include "platform/IntegerText.h"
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
#include <limits>

namespace {

const QString kReady = QStringLiteral("Pocasi");
constexpr int kHalfSector = 8;
constexpr int kMinDirection = std::numeric_limits<int>::min() + kHalfSector - 1;
constexpr int kMaxDirection = std::numeric_limits<int>::max() - kHalfSector + 1;

} // namespace

void MainWindow::onRecordReceived()
{
    if (m_recordEdit->text() == kReady)
        return;
    const QString record = withoutLineEnd(m_recordEdit->text());
    const auto field = [&record](int n) { return extractField(record, '|', n); };

    m_statusBar->setPanelText(1, platform::nowText());
    if (!field(6).isEmpty())
        showTemperature(field(6));
    showStationName(field(1));
    const QString wind = field(2) + QStringLiteral("° (") + field(3) + QStringLiteral("m/s)");
    showWind(wind, field(2));
    showReading(m_cloudinessLabel, field(5));
    // From the whole texts: a label may show its text shortened.
    const QString hint = QStringLiteral("Ovzdušák ") + field(1) + u'\n' + field(5) + QStringLiteral(", vítr ") + wind
        + u'\n' + platform::nowText();
    m_forecast = field(9);
    alignControls();
    m_statusBar->setPanelText(2, field(8));
    m_linkAddress = field(10);
    m_readingStatus.recordArrived(hint);
    finishRecord();
    keepInHistory(record);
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

void MainWindow::showWind(const QString &wind, const QString &direction)
{
    showReading(m_windLabel, wind);
    m_windPie->setAccessibleDescription(wind);
    m_windPie->setVisible(true);
    const auto degrees = platform::tryStrToInt(direction);
    // A direction whose sector would leave the integer range counts as no number.
    if (degrees && *degrees > kMinDirection && *degrees < kMaxDirection)
        m_windPie->setAngles(*degrees - kHalfSector, *degrees + kHalfSector);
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
    m_thermometerPicture->setPixmap(m_thermometerPictures.pixmap(core::thermometerPicture(t), devicePixelRatioF()));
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
