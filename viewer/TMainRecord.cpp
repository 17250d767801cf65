/*
 * Shows a downloaded weather record and opens the links that belong to it. The record arrives as
 * text in Pocasi, is split at '|' and spread over labels, pie, tray icon and status bar. Pocasi
 * then gets its resting text back, ready for the next record.
 */
#include "viewer/Endpoints.h"
#include "viewer/PictureSets.h"
#include "viewer/TMain.h"
#include "viewer/WeatherRecord.h"

#include "platform/DateTimeText.h"
#include "platform/IntegerText.h"
#include "platform/Pie.h"
#include "platform/Shell.h"
#include "platform/StatusBar.h"
#include "platform/Timer.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <limits>

namespace {

// Must equal the text createBottom() gives Pocasi.
const QString kReady = QStringLiteral("Pocasi");
constexpr int kLinkPanelStart = 220;
constexpr int kHalfSector = 8;
// With the strict comparisons below, the lowest accepted direction is the integer minimum plus 8,
// so subtracting 8 just fits; the maximum mirrors this.
constexpr int kMinDirection = std::numeric_limits<int>::min() + kHalfSector - 1;
constexpr int kMaxDirection = std::numeric_limits<int>::max() - kHalfSector + 1;

void setLabel(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

} // namespace

void TMain::PocasiChange()
{
    const QString record = Pocasi->text();
    if (record == kReady)
        return;
    const auto field = [&record](int n) { return ExtractField(record, u'|', n); };

    StatusBar->setPanelText(1, platform::nowText());

    // An empty temperature field leaves the previous reading in place.
    if (!field(6).isEmpty())
        showTemperature(field(6));

    SpeedButton1->setText(field(1));
    setLabel(Label13, field(2) + QStringLiteral("° (") + field(3) + QStringLiteral("m/s)"));

    Pie1->setVisible(true);
    const auto direction = platform::tryStrToInt(field(2));
    // A direction whose sector would leave the integer range counts as no number.
    if (direction && *direction > kMinDirection && *direction < kMaxDirection)
        Pie1->setAngles(*direction - kHalfSector, *direction + kHalfSector);
    else
        Pie1->setVisible(false);

    setLabel(Label18, field(5));
    // Reads the labels back, so it must come after they are set.
    const QString hint = QStringLiteral("Ovzdušák ") + SpeedButton1->text() + u'\n' + Label18->text()
        + QStringLiteral(", vítr ") + Label13->text() + u'\n' + platform::nowText();
    Predpoved->setText(field(9));
    StatusBar->setPanelText(2, field(8));
    m_linkAddress = field(10);
    TrayIcon1->setToolTip(hint);

    // Re-enters this handler, which returns at once. The reset also lets an identical next record
    // count as a change.
    Pocasi->setText(kReady);
    m_recordWait->stop();
    Timer1->setEnabled(true);
    setLabel(Label6, QStringLiteral("0"));
    SpeedButton1->setEnabled(true);
}

// A temperature that is not a number is shown as received; the pictures then
// keep what they showed.
void TMain::showTemperature(const QString &text)
{
    const auto celsius = temperatureValue(text);
    if (!celsius) {
        setLabel(Label9, text);
        return;
    }
    const int t = *celsius;
    // A temperature of -5 takes picture 5 of ImageList2, 12 takes picture 12 of ImageList1.
    const platform::ImageList &set = t < 0 ? ImageList2 : ImageList1;
    // Widened first, since the absolute value of the smallest int does not fit an int.
    const qint64 index = qAbs(qint64(t));
    TrayIcon1->setIcon(index < set.count() ? set.icon(int(index)) : temperatureIcon(t));
    setLabel(Label9, text + QStringLiteral("°C"));
    Image->setPixmap(ImageList4.pixmap(thermometerPicture(t), devicePixelRatioF()));
}

void TMain::StatusBarMouseMove(int x)
{
    // Exactly 220 still counts as outside, as in StatusBarMouseDown().
    StatusBar->setCursor(x > kLinkPanelStart ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The address comes from the network: only web addresses are handed to the desktop.
void TMain::StatusBarMouseDown(int x)
{
    if (x > kLinkPanelStart && isWebAddress(m_linkAddress))
        platform::shellOpen(QUrl(m_linkAddress));
}

void TMain::PredpovedClick()
{
    platform::shellOpen(QUrl(kForecastProviderAddress));
}
