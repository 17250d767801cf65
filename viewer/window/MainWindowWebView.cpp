#include "viewer/program/ListFiles.h"
#include "viewer/window/MainWindow.h"

#include "platform/IntegerText.h"
#include "platform/Timer.h"
#include "platform/web/WebBrowser.h"

#include <QCheckBox>
#include "platform/ElidingComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <limits>

namespace {

// Milliseconds for a number of units from an interval edit. Negative numbers
// and numbers whose milliseconds leave the 32-bit range give 0: no refresh.
int refreshInterval(const QLineEdit *edit, qint64 unitMs)
{
    const qint64 ms = qint64(platform::StrToInt(edit->text())) * unitMs;
    return ms < 0 || ms > std::numeric_limits<int>::max() ? 0 : int(ms);
}

constexpr qint64 kMinuteMs = 60000;
constexpr qint64 kSecondMs = 1000;

} // namespace

void MainWindow::onPageChosen()
{
    const QString list = pageListPath();
    const int position = m_pageCombo->currentIndex();
    m_webView->Navigate(readListField(list, position, u'C'));
    const bool webcam = !readListField(list, position, u'T').isEmpty();
    const int interval =
        webcam ? refreshInterval(m_webcamIntervalEdit, kSecondMs) : refreshInterval(m_forecastIntervalEdit, kMinuteMs);
    m_pageRefreshTimer->setInterval(interval);
    m_webcam = webcam;
    m_pageRefreshTimer->setEnabled(true);
}

void MainWindow::onRefreshIntervalChanged()
{
    m_pageRefreshTimer->setInterval(m_webcam ? refreshInterval(m_webcamIntervalEdit, kSecondMs)
                                             : refreshInterval(m_forecastIntervalEdit, kMinuteMs));
}

void MainWindow::onPageRefreshTick()
{
    if (m_noPageRefreshCheck->isChecked())
        m_pageRefreshTimer->setEnabled(false);
    refreshPage();
}

void MainWindow::refreshPage()
{
    if (!m_offlineCheck->isChecked())
        m_webView->Refresh();
}
