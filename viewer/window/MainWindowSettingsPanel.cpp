#include "viewer/settings/Settings.h"
#include "viewer/window/MainWindow.h"
#include "viewer/program/ProgramIdentity.h"

#include "platform/AutostartEntry.h"
#include "platform/Error.h"
#include "platform/ExecutablesFilter.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramLayout.h"
#include "platform/Timer.h"
#include "platform/web/WebBrowser.h"

#include <QCheckBox>
#include "platform/ElidingComboBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

namespace {

const QString kProgramsFilter = QStringLiteral("Programy (*)");

// The panel counts as shown while the web view is shrunk to this width.
constexpr int kShrunkWebViewWidth = 10;

} // namespace

void MainWindow::saveSettings()
{
    platform::ProfileFile file(platform::settingsFilePath());
    writeSettings(*this, file);
}

void MainWindow::toggleSettingsPanel()
{
    if (m_webView->width() == kShrunkWebViewWidth) {
        hideSettingsPanel();
        return;
    }
    m_autostartCheck->setChecked(platform::AutostartEntry(kDesktopId).exists());
    m_webViewAligned = false;
    const QRect place = m_webView->geometry();
    m_webView->setGeometry(-100, place.top(), kShrunkWebViewWidth, place.height());
}

void MainWindow::hideSettingsPanel()
{
    m_webViewAligned = true;
    alignControls();
}

// Linux programs carry no extension: "Programy" lists the files that may be run.
void MainWindow::browseForDownloader()
{
    m_downloaderDialog->selectNameFilter(kProgramsFilter);
    m_executablesFilter->setActive(true);
    if (m_downloaderDialog->exec() == QDialog::Accepted && !m_downloaderDialog->selectedFiles().isEmpty())
        m_downloaderPathEdit->setText(m_downloaderDialog->selectedFiles().constFirst());
}

void MainWindow::createDownloaderDialog()
{
    m_downloaderDialog = new QFileDialog(this);
    m_downloaderDialog->setObjectName(QStringLiteral("downloaderDialog"));
    m_downloaderDialog->setOption(QFileDialog::DontUseNativeDialog);
    m_downloaderDialog->setFileMode(QFileDialog::ExistingFile);
    m_downloaderDialog->setNameFilters(
        {kProgramsFilter, QStringLiteral("Skripty (*.sh)"), QStringLiteral("Všechny soubory (*)")});
    m_executablesFilter = new platform::ExecutablesFilter(m_downloaderDialog);
    m_downloaderDialog->setProxyModel(m_executablesFilter);
    connect(m_downloaderDialog, &QFileDialog::filterSelected, this,
            [this](const QString &filter) { m_executablesFilter->setActive(filter == kProgramsFilter); });
}

void MainWindow::onOfflineToggled()
{
    const bool offline = m_offlineCheck->isChecked();
    m_updateTimer->setEnabled(!offline);
    m_pageRefreshTimer->setEnabled(!offline);
    // Offline, a page hidden in the tray is kept: showing it again loads nothing.
    m_webView->setKeptWhileHidden(offline);
    setWindowTitle(offline ? QStringLiteral("Ovzdušák2 [Offline]") : QStringLiteral("Ovzdušák2"));
}

void MainWindow::onPageRefreshSwitched()
{
    m_pageRefreshTimer->setEnabled(!m_noPageRefreshCheck->isChecked());
}

// The entry starts this very program, minimised. A portable program finds its
// Data folder under the current directory, so the entry starts it there.
void MainWindow::onAutostartClicked()
{
    const platform::AutostartEntry entry(kDesktopId);
    try {
        if (m_autostartCheck->isChecked()) {
            const bool portable = !platform::ProgramLayout::current().isInstalled();
            entry.write({QStringLiteral("Ovzdušák2"), kIconName, QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--minimized")}, portable ? QDir::currentPath() : QString()});
        } else {
            entry.remove();
        }
    } catch (const platform::Error &) {
        m_autostartCheck->setChecked(entry.exists());
        throw;
    }
}

// Start-up steps 6 to 9, with one settings file for all of them.
void MainWindow::loadSettings()
{
    const platform::ProfileFile file(platform::settingsFilePath());
    for (const Setting &setting : settingsTable()) {
        if (setting.form != Setting::Form::Integer)
            loadSetting(*this, file, setting.key);
    }
    loadSetting(*this, file, QStringLiteral("OnLineOvz"));
    onStationChosen();
    loadSetting(*this, file, QStringLiteral("PocWebCam"));
    onPageChosen();
    if (m_updateAtStartCheck->isChecked())
        startUpdate();
}
