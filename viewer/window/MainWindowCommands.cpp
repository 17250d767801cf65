#include "viewer/program/Endpoints.h"
#include "viewer/about/AboutDialog.h"
#include "viewer/window/MainWindow.h"

#include "platform/HandlerGuard.h"
#include "platform/ProgramLayout.h"
#include "platform/Shell.h"
#include "platform/web/WebBrowser.h"

#include <QAction>
#include <QUrl>

namespace {

QUrl helpFile(const char *name)
{
    return QUrl::fromLocalFile(platform::ProgramLayout::current().helpFolder() + u'/' + QLatin1String(name));
}

} // namespace

// Menu items that open a page: in the web view, or with the desktop's own program.
void MainWindow::connectMenuCommands()
{
    const auto inWebView = [this](QAction *item, const char *path) {
        connect(item, &QAction::triggered, this,
                platform::guarded([this, path] { m_webView->Navigate(authorAddress(path)); }));
    };
    const auto withDesktop = [this](QAction *item, std::function<QUrl()> target) {
        connect(item, &QAction::triggered, this, platform::guarded([target] { platform::shellOpen(target()); }));
    };
    inWebView(m_forecastPageAction, kForecastPath);
    inWebView(m_stationMapAction, kStationMapPath);
    inWebView(m_temperatureRecordsAction, kRecordsPath);
    inWebView(m_onlineManualAction, kManualPath);
    inWebView(m_thanksAction, kThanksPath);
    inWebView(m_onlineStationsAction, kOnlineStationsPath);
    withDesktop(m_helpContentsAction, [] { return helpFile("index.html"); });
    withDesktop(m_helpIndexAction, [] { return helpFile("rejstrik.html"); });
    withDesktop(m_portalAction, [] { return QUrl(siteAddress(kPortalSite, kRootPath)); });
    withDesktop(m_homepageAction, [] { return QUrl(authorAddress(kHomepagePath)); });
    connect(m_aboutAction, &QAction::triggered, this, platform::guarded([this] { m_aboutDialog->exec(); }));
}
