#include "viewer/ListFiles.h"
#include "viewer/TMain.h"

#include "platform/IntegerText.h"
#include "platform/Timer.h"
#include "platform/web/WebBrowser.h"

#include <QCheckBox>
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

void TMain::ComboBox2Change()
{
    const QString list = pageListPath();
    const int position = ComboBox2->currentIndex();
    CppWebBrowser1->Navigate(readListField(list, position, u'C'));
    const bool webcam = !readListField(list, position, u'T').isEmpty();
    const int interval = webcam ? refreshInterval(Edit5, kSecondMs) : refreshInterval(Edit4, kMinuteMs);
    Timer2->setInterval(interval);
    m_webcam = webcam;
    Timer2->setEnabled(true);
}

void TMain::Edit4Change()
{
    Timer2->setInterval(m_webcam ? refreshInterval(Edit5, kSecondMs) : refreshInterval(Edit4, kMinuteMs));
}

void TMain::Timer2Timer()
{
    if (CheckBox6->isChecked())
        Timer2->setEnabled(false);
    SpeedButton2Click();
}

void TMain::SpeedButton2Click()
{
    if (!CheckBox2->isChecked())
        CppWebBrowser1->Refresh();
}
