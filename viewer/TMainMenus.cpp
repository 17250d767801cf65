/*
 * Builds the menu bar and the tray icon with its menu. Both use the same helper for their items,
 * and the actions are kept in TMain's members so that other functions can connect them. Only the
 * two quit items and the tray's double click are connected here, so createMenus() and
 * createTrayIcon() must run before connectHandlers() and connectMenuCommands().
 */
#include "viewer/TMain.h"

#include "platform/HandlerGuard.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// The menu owns the action. Without a shortcut argument an empty key sequence is set, which binds
// no key.
QAction *item(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut = {})
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    return action;
}

// Only changes the look: a copy of the action's font is made bold, so its other attributes stay.
void makeDefault(QAction *action)
{
    QFont bold = action->font();
    bold.setBold(true);
    action->setFont(bold);
}

} // namespace

// On this desktop the help menu stays the last item of the menu bar, where
// users look for it; menu bars here have no right-justified items.
void TMain::createMenus()
{
    ProgramMenu = menuBar()->addMenu(QStringLiteral("Program"));
    // The object name differs from the member's name; a lookup by object name must use this one.
    ProgramMenu->setObjectName(QStringLiteral("Program1"));
    Aktualizovat1 = item(ProgramMenu, "Aktualizovat1", QStringLiteral("Aktualizovat ovzdušák"), Qt::Key_F5);
    makeDefault(Aktualizovat1);
    Predpoved1 = item(ProgramMenu, "Predpoved1", QStringLiteral("Předpověď počasí"));
    GrafTeplot1 = item(ProgramMenu, "GrafTeplot1", QStringLiteral("Graf teplot"));
    MapaOvzdusaku1 = item(ProgramMenu, "MapaOvzdusaku1", QStringLiteral("Mapa ovzdušáků"));
    TeplotniRekordy1 = item(ProgramMenu, "TeplotniRekordy1", QStringLiteral("Teplotní rekordy"));
    ProgramMenu->addSeparator();
    TinyOvzdusak1 = item(ProgramMenu, "TinyOvzdusak1", QStringLiteral("TinyOvzdušák"), Qt::Key_F7);
    // Makes Qt flip the mark on each click, which connectHandlers() undoes before calling the
    // handler.
    TinyOvzdusak1->setCheckable(true);
    Nastaven1 = item(ProgramMenu, "Nastaven1", QStringLiteral("Nastavení"), Qt::Key_F8);
    // ImageList3 is addressed by fixed position, 0 to 4 in this function, so reordering its
    // pictures changes the menu icons.
    Nastaven1->setIcon(ImageList3.icon(0));
    ProgramMenu->addSeparator();
    Konec1 = item(ProgramMenu, "Konec1", QStringLiteral("Konec"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    Konec1->setIcon(ImageList3.icon(1));

    HelpMenu = menuBar()->addMenu(QStringLiteral("Nápověda"));
    HelpMenu->setObjectName(QStringLiteral("Napoveda1"));
    Obsah1 = item(HelpMenu, "Obsah1", QStringLiteral("Obsah"), Qt::Key_F1);
    Obsah1->setIcon(ImageList3.icon(2));
    Rejstrik1 = item(HelpMenu, "Rejstrik1", QStringLiteral("Rejstřík"));
    Rejstrik1->setIcon(ImageList3.icon(3));
    InternetovyManual1 = item(HelpMenu, "InternetovyManual1", QStringLiteral("Internetový manuál"),
                              QKeySequence(Qt::CTRL | Qt::Key_F1));
    HelpMenu->addSeparator();
    Multiportal1 = item(HelpMenu, "Multiportal1", QStringLiteral("Multiportál Zumix"));
    Multiportal1->setIcon(ImageList3.icon(4));
    Homepage1 = item(HelpMenu, "Homepage1", QStringLiteral("Homepage Ovzdušáku"));
    HelpMenu->addSeparator();
    Podekovani1 = item(HelpMenu, "Podekovani1", QStringLiteral("Poděkování"));
    OnlineOvzdusaky1 = item(HelpMenu, "OnlineOvzdusaky1", QStringLiteral("Online ovzdušáky"));
    OProgramu1 = item(HelpMenu, "OProgramu1", QStringLiteral("O programu...."), QKeySequence(Qt::CTRL | Qt::Key_A));

    connect(Konec1, &QAction::triggered, this, platform::guarded([this] { Konec1Click(); }));
}

void TMain::createTrayIcon()
{
    // Owned by the window, because setContextMenu() does not take ownership of the menu.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The tray menu's shortcuts are only shown there: the window's keys go
    // through the main menu.
    TrayAktualizovat1 = item(PopupMenu1, "TrayAktualizovat1", QStringLiteral("Aktualizovat"), QKeySequence(Qt::CTRL | Qt::Key_A));
    TrayObnovit1 = item(PopupMenu1, "TrayObnovit1", QStringLiteral("Obnovit"));
    PopupMenu1->setDefaultAction(TrayObnovit1);
    makeDefault(TrayObnovit1);
    PopupMenu1->addSeparator();
    TrayKonec1 = item(PopupMenu1, "TrayKonec1", QStringLiteral("Konec"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Must follow the last item added. Ctrl+A and Ctrl+Q are also bound in the main menu; with the
    // default window-wide context Qt would find them ambiguous and trigger neither action.
    for (QAction *action : PopupMenu1->actions())
        action->setShortcutContext(Qt::WidgetShortcut);
    connect(TrayKonec1, &QAction::triggered, this, platform::guarded([this] { Konec1Click(); }));

    // Starts with the picture for 0 degrees until showTemperature() sets another.
    TrayIcon1 = new QSystemTrayIcon(ImageList1.icon(0), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(QStringLiteral("Ovzdušák2"));
    TrayIcon1->setContextMenu(PopupMenu1);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other activations, such as a single click, are ignored here.
        if (reason == QSystemTrayIcon::DoubleClick)
            platform::runGuarded([this] { restoreFromTray(); });
    });
    TrayIcon1->show();
}
