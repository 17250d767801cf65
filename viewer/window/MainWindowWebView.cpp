#include "viewer/page/RefreshInterval.h"
#include "viewer/program/ListFiles.h"
#include "viewer/window/MainWindow.h"

#include "platform/Timer.h"
#include "platform/web/WebBrowser.h"

#include <QCheckBox>
#include "platform/ElidingComboBox.h"

#include <QComboBox>
#include <QLineEdit>

void MainWindow::onPageChosen()
{
    const QString list = pageListPath();
    const int position = m_pageCombo->currentIndex();
    m_webView->Navigate(readListField(list, position, u'C'));
    const bool webcam = !readListField(list, position, u'T').isEmpty();
    m_pageRefreshTimer->setInterval(
        refreshIntervalMs(webcam ? m_webcamIntervalEdit->text() : m_forecastIntervalEdit->text(), webcam));
    m_webcam = webcam;
    m_pageRefreshTimer->setEnabled(true);
}

void MainWindow::onRefreshIntervalChanged()
{
    m_pageRefreshTimer->setInterval(
        refreshIntervalMs(m_webcam ? m_webcamIntervalEdit->text() : m_forecastIntervalEdit->text(), m_webcam));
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
