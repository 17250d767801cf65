/*
 * Connects the menu items that only open something. Each item is paired with a target: author
 * pages load in the window's own web view, while help files and sites go to the desktop. Addresses
 * are built at the click, not at connection time.
 */
#include "viewer/Endpoints.h"
#include "viewer/TAboutBox.h"
#include "viewer/TMain.h"

#include "platform/HandlerGuard.h"
#include "platform/Shell.h"
#include "platform/web/WebBrowser.h"

#include <QAction>
#include <QDir>
#include <QUrl>

namespace {

// Resolved against the current directory at each click, so a changed working directory changes
// which file opens.
QUrl helpFile(const char *name)
{
    return QUrl::fromLocalFile(QDir::currentPath() + QStringLiteral("/Data/") + QLatin1String(name));
}

} // namespace

// Menu items that open a page: in the web view, or with the desktop's own program.
void TMain::connectMenuCommands()
{
    const auto inWebView = [this](QAction *item, const char *path) {
        connect(item, &QAction::triggered, this,
                platform::guarded([this, path] { CppWebBrowser1->Navigate(authorAddress(path)); }));
    };
    // The function is copied into the connection, because the parameter is gone by the time the
    // item is clicked.
    const auto withDesktop = [this](QAction *item, std::function<QUrl()> target) {
        connect(item, &QAction::triggered, this, platform::guarded([target] { platform::shellOpen(target()); }));
    };
    inWebView(Predpoved1, kForecastPath);
    inWebView(GrafTeplot1, kTemperatureGraphPath);
    inWebView(MapaOvzdusaku1, kStationMapPath);
    inWebView(TeplotniRekordy1, kRecordsPath);
    inWebView(InternetovyManual1, kManualPath);
    inWebView(Podekovani1, kThanksPath);
    inWebView(OnlineOvzdusaky1, kOnlineStationsPath);
    withDesktop(Obsah1, [] { return helpFile("index.html"); });
    withDesktop(Rejstrik1, [] { return helpFile("rejstrik.html"); });
    withDesktop(Multiportal1, [] { return QUrl(siteAddress(kPortalSite, kRootPath)); });
    withDesktop(Homepage1, [] { return QUrl(authorAddress(kHomepagePath)); });
    // Reads AboutBox through this at the click; the constructor creates the box only after these
    // connections are made.
    connect(OProgramu1, &QAction::triggered, this, platform::guarded([this] { AboutBox->exec(); }));
}
