#include "viewer/menus/Menus.h"

#include "viewer/about/AboutDialog.h"
#include "viewer/forecast/ForecastPage.h"
#include "viewer/program/PictureSets.h"
#include "viewer/window/NamedControls.h"

#include "platform/HandlerGuard.h"
#include "platform/ProgramLayout.h"
#include "platform/WindowShortcutsFirst.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace {

QAction *item(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut = {})
{
    QAction *action = named(menu->addAction(text), name);
    action->setShortcut(shortcut);
    return action;
}

QString helpPage(const char *name)
{
    return QUrl::fromLocalFile(platform::ProgramLayout::current().helpFolder() + u'/' + QLatin1String(name)).toString();
}

// The author's and the portal's sites are served nowhere the program can
// reach: their items stay where users know them, greyed, rather than open a
// page that never answers.
void showUnavailable(std::initializer_list<QAction *> items)
{
    for (QAction *item : items)
        item->setEnabled(false);
}

} // namespace

Menus::Menus(QMainWindow *window, QAction *compactModeSwitch) : QObject(window)
{
    const platform::ImageList pictures = makeMenuPictures();
    createProgramMenu(window, compactModeSwitch, pictures);
    createHelpMenu(window, pictures);
}

void Menus::createProgramMenu(QMainWindow *window, QAction *compactModeSwitch, const platform::ImageList &pictures)
{
    QMenu *menu = named(window->menuBar()->addMenu(QStringLiteral("Program")), "Program1");
    QAction *update = item(menu, "updateAction", QStringLiteral("Aktualizovat ovzdušák"), Qt::Key_F5);
    QFont bold = update->font();
    bold.setBold(true);
    update->setFont(bold);
    QAction *forecast = item(menu, "forecastPageAction", QStringLiteral("Předpověď počasí"));
    QAction *graph = item(menu, "temperatureGraphAction", QStringLiteral("Graf teplot"));
    QAction *exportCsv = item(menu, "exportHistoryAction", QStringLiteral("Uložit historii jako CSV…"));
    QAction *map = item(menu, "stationMapAction", QStringLiteral("Mapa ovzdušáků"));
    QAction *records = item(menu, "temperatureRecordsAction", QStringLiteral("Teplotní rekordy"));
    menu->addSeparator();
    menu->addAction(compactModeSwitch);
    QAction *settings = item(menu, "settingsAction", QStringLiteral("Nastavení"), Qt::Key_F8);
    settings->setIcon(pictures.icon(0));
    menu->addSeparator();
    QAction *quit = item(menu, "quitAction", QStringLiteral("Konec"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setIcon(pictures.icon(1));

    connect(update, &QAction::triggered, this, &Menus::updateRequested);
    openInPageView(forecast, [] { return forecastPageAddress(); });
    connect(graph, &QAction::triggered, this, &Menus::graphRequested);
    connect(exportCsv, &QAction::triggered, this, &Menus::exportRequested);
    showUnavailable({map, records});
    connect(settings, &QAction::triggered, this, &Menus::settingsRequested);
    connect(quit, &QAction::triggered, this, &Menus::quitRequested);
}

// On this desktop the help menu stays the last item of the menu bar, where
// users look for it; menu bars here have no right-justified items.
void Menus::createHelpMenu(QMainWindow *window, const platform::ImageList &pictures)
{
    QMenu *menu = named(window->menuBar()->addMenu(QStringLiteral("Nápověda")), "Napoveda1");
    QAction *contents = item(menu, "helpContentsAction", QStringLiteral("Obsah"), Qt::Key_F1);
    contents->setIcon(pictures.icon(2));
    QAction *index = item(menu, "helpIndexAction", QStringLiteral("Rejstřík"));
    index->setIcon(pictures.icon(3));
    QAction *manual =
        item(menu, "onlineManualAction", QStringLiteral("Internetový manuál"), QKeySequence(Qt::CTRL | Qt::Key_F1));
    menu->addSeparator();
    QAction *portal = item(menu, "portalAction", QStringLiteral("Multiportál Zumix"));
    portal->setIcon(pictures.icon(4));
    QAction *homepage = item(menu, "homepageAction", QStringLiteral("Homepage Ovzdušáku"));
    menu->addSeparator();
    QAction *thanks = item(menu, "thanksAction", QStringLiteral("Poděkování"));
    QAction *onlineStations = item(menu, "onlineStationsAction", QStringLiteral("Online ovzdušáky"));
    QAction *about = item(menu, "aboutAction", QStringLiteral("O programu...."), QKeySequence(Qt::CTRL | Qt::Key_A));
    new platform::WindowShortcutsFirst(window, {about->shortcut()});
    m_aboutDialog = named(new AboutDialog(window), "aboutDialog");

    // The help needs no browser: it is read where the program shows its pages.
    openInPageView(contents, [] { return helpPage("index.html"); });
    openInPageView(index, [] { return helpPage("rejstrik.html"); });
    showUnavailable({manual, portal, homepage, thanks, onlineStations});
    connect(about, &QAction::triggered, this, platform::guarded([this] { m_aboutDialog->exec(); }));
}

// The address is made at each use: the help folder follows the current directory.
void Menus::openInPageView(QAction *item, std::function<QString()> address)
{
    connect(item, &QAction::triggered, this,
            platform::guarded([this, address] { emit pageRequested(address()); }));
}
