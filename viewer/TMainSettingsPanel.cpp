#include "viewer/Settings.h"
#include "viewer/TMain.h"

#include "platform/ProfileFile.h"
#include "platform/Timer.h"
#include "platform/web/WebBrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>

namespace {

const QString kProgramsFilter = QStringLiteral("Programy (*)");

// The panel counts as shown while the web view is shrunk to this width.
constexpr int kShrunkWebViewWidth = 10;

} // namespace

void TMain::Button2Click()
{
    platform::ProfileFile file(platform::settingsFilePath());
    saveSettings(*this, file);
}

void TMain::Nastaven1Click()
{
    if (CppWebBrowser1->width() == kShrunkWebViewWidth) {
        Button3Click();
        return;
    }
    m_webViewAligned = false;
    const QRect place = CppWebBrowser1->geometry();
    CppWebBrowser1->setGeometry(-100, place.top(), kShrunkWebViewWidth, place.height());
}

void TMain::Button3Click()
{
    m_webViewAligned = true;
    alignControls();
}

// Linux programs carry no extension: "Programy" shows the files that may be run.
void TMain::SpeedButton3Click()
{
    OpenDialog1->selectNameFilter(kProgramsFilter);
    OpenDialog1->setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    if (OpenDialog1->exec() == QDialog::Accepted && !OpenDialog1->selectedFiles().isEmpty())
        ZDKpath->setText(OpenDialog1->selectedFiles().constFirst());
}

void TMain::createOpenDialog()
{
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setNameFilters({kProgramsFilter, QStringLiteral("Skripty (*.sh)"), QStringLiteral("Všechny soubory (*)")});
    connect(OpenDialog1, &QFileDialog::filterSelected, this, [this](const QString &filter) {
        QDir::Filters shown = QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot;
        if (filter == kProgramsFilter)
            shown |= QDir::Executable;
        OpenDialog1->setFilter(shown);
    });
}

void TMain::CheckBox2Click()
{
    const bool offline = CheckBox2->isChecked();
    Timer1->setEnabled(!offline);
    Timer2->setEnabled(!offline);
    setWindowTitle(offline ? QStringLiteral("Ovzdušák2 [Offline]") : QStringLiteral("Ovzdušák2"));
}

void TMain::CheckBox6Click()
{
    Timer2->setEnabled(!CheckBox6->isChecked());
}

// Start-up steps 6 to 9, with one settings file for all of them.
void TMain::loadSettings()
{
    const platform::ProfileFile file(platform::settingsFilePath());
    for (const Setting &setting : settingsTable()) {
        if (setting.form != Setting::Form::Integer)
            loadSetting(*this, file, setting.key);
    }
    loadSetting(*this, file, QStringLiteral("OnLineOvz"));
    ComboBox1Change();
    loadSetting(*this, file, QStringLiteral("PocWebCam"));
    ComboBox2Change();
    if (CheckBox4->isChecked())
        SpeedButton1Click();
}
