#include "viewer/ListFiles.h"
#include "viewer/TMain.h"

#include "platform/DateTimeText.h"
#include "platform/IntegerText.h"
#include "platform/Shell.h"
#include "platform/StatusBar.h"
#include "platform/Timer.h"

#include <QCheckBox>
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

void TMain::Timer1Timer()
{
    ++m_tickCount;
    if (m_tickCount == m_hoverTick + kRestoreAfterTicks)
        setOpacityValue(platform::StrToInt(Edit2->text()));
    Label6->setText(QString::number(platform::StrToInt(Label6->text()) + 1));
    Label6->adjustSize();
    StatusBar->setPanelText(0, platform::nowText());
    if (const auto period = updatePeriod(Edit1->text()); period && m_tickCount % *period == 0)
        SpeedButton1Click();
}

void TMain::SpeedButton1Click()
{
    if (CheckBox2->isChecked())
        return;
    TrayIcon1->setToolTip(QStringLiteral("Aktualizuji..."));
    SpeedButton1->setEnabled(false);
    Timer1->setEnabled(false);
    platform::startDetached(ZDKpath->text(), m_stationParameters);
    m_recordWait->start(kRecordWaitMs);
}

bool TMain::isWaitingForRecord() const
{
    return m_recordWait->isActive();
}

// No record came: the cycle goes on as after a record, and the tray says so.
void TMain::giveUpWaiting()
{
    Timer1->setEnabled(true);
    SpeedButton1->setEnabled(true);
    TrayIcon1->setToolTip(QStringLiteral("Aktualizace se nezdařila"));
}

void TMain::fillLists()
{
    ComboBox1->clear();
    ComboBox1->addItems(readListNames(thermometerListPath()));
    ComboBox2->clear();
    ComboBox2->addItems(readListNames(pageListPath()));
}

void TMain::ComboBox1Change()
{
    m_stationParameters = readListField(thermometerListPath(), ComboBox1->currentIndex(), u'C');
    SpeedButton1Click();
}
