#include "viewer/window/MainWindow.h"

#include "platform/HandlerGuard.h"
#include "platform/TrayIcon.h"
#include "platform/WindowShortcutsFirst.h"

#include <QMenu>
#include <QMenuBar>

namespace {

QAction *item(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut = {})
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    return action;
}

void makeDefault(QAction *action)
{
    QFont bold = action->font();
    bold.setBold(true);
    action->setFont(bold);
}

} // namespace

// On this desktop the help menu stays the last item of the menu bar, where
// users look for it; menu bars here have no right-justified items.
void MainWindow::createMenus()
{
    m_programMenu = menuBar()->addMenu(QStringLiteral("Program"));
    m_programMenu->setObjectName(QStringLiteral("Program1"));
    m_updateAction = item(m_programMenu, "updateAction", QStringLiteral("Aktualizovat ovzdušák"), Qt::Key_F5);
    makeDefault(m_updateAction);
    m_forecastPageAction = item(m_programMenu, "forecastPageAction", QStringLiteral("Předpověď počasí"));
    m_temperatureGraphAction = item(m_programMenu, "temperatureGraphAction", QStringLiteral("Graf teplot"));
    m_exportHistoryAction = item(m_programMenu, "exportHistoryAction", QStringLiteral("Uložit historii jako CSV…"));
    m_stationMapAction = item(m_programMenu, "stationMapAction", QStringLiteral("Mapa ovzdušáků"));
    m_temperatureRecordsAction = item(m_programMenu, "temperatureRecordsAction", QStringLiteral("Teplotní rekordy"));
    m_programMenu->addSeparator();
    m_compactModeAction = item(m_programMenu, "compactModeAction", QStringLiteral("TinyOvzdušák"), Qt::Key_F7);
    m_compactModeAction->setCheckable(true);
    m_settingsAction = item(m_programMenu, "settingsAction", QStringLiteral("Nastavení"), Qt::Key_F8);
    m_settingsAction->setIcon(m_menuPictures.icon(0));
    m_programMenu->addSeparator();
    m_quitAction = item(m_programMenu, "quitAction", QStringLiteral("Konec"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quitAction->setIcon(m_menuPictures.icon(1));

    m_helpMenu = menuBar()->addMenu(QStringLiteral("Nápověda"));
    m_helpMenu->setObjectName(QStringLiteral("Napoveda1"));
    m_helpContentsAction = item(m_helpMenu, "helpContentsAction", QStringLiteral("Obsah"), Qt::Key_F1);
    m_helpContentsAction->setIcon(m_menuPictures.icon(2));
    m_helpIndexAction = item(m_helpMenu, "helpIndexAction", QStringLiteral("Rejstřík"));
    m_helpIndexAction->setIcon(m_menuPictures.icon(3));
    m_onlineManualAction = item(m_helpMenu, "onlineManualAction", QStringLiteral("Internetový manuál"),
                                QKeySequence(Qt::CTRL | Qt::Key_F1));
    m_helpMenu->addSeparator();
    m_portalAction = item(m_helpMenu, "portalAction", QStringLiteral("Multiportál Zumix"));
    m_portalAction->setIcon(m_menuPictures.icon(4));
    m_homepageAction = item(m_helpMenu, "homepageAction", QStringLiteral("Homepage Ovzdušáku"));
    m_helpMenu->addSeparator();
    m_thanksAction = item(m_helpMenu, "thanksAction", QStringLiteral("Poděkování"));
    m_onlineStationsAction = item(m_helpMenu, "onlineStationsAction", QStringLiteral("Online ovzdušáky"));
    m_aboutAction =
        item(m_helpMenu, "aboutAction", QStringLiteral("O programu...."), QKeySequence(Qt::CTRL | Qt::Key_A));
    new platform::WindowShortcutsFirst(this, {m_aboutAction->shortcut()});

    connect(m_quitAction, &QAction::triggered, this, platform::guarded([this] { requestClose(); }));
}

void MainWindow::createTrayIcon()
{
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    // The tray menu's shortcuts are only shown there: the window's keys go
    // through the main menu.
    m_trayUpdateAction =
        item(m_trayMenu, "trayUpdateAction", QStringLiteral("Aktualizovat"), QKeySequence(Qt::CTRL | Qt::Key_A));
    m_trayRestoreAction = item(m_trayMenu, "trayRestoreAction", QStringLiteral("Obnovit"));
    m_trayMenu->setDefaultAction(m_trayRestoreAction);
    makeDefault(m_trayRestoreAction);
    m_trayMenu->addSeparator();
    m_trayQuitAction = item(m_trayMenu, "trayQuitAction", QStringLiteral("Konec"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    for (QAction *action : m_trayMenu->actions())
        action->setShortcutContext(Qt::WidgetShortcut);
    connect(m_trayQuitAction, &QAction::triggered, this, platform::guarded([this] { requestClose(); }));

    m_trayIcon = new platform::TrayIcon(noReadingIcon(), this);
    m_trayIcon->setObjectName(QStringLiteral("trayIcon"));
    m_trayIcon->setToolTip(QStringLiteral("Ovzdušák2"));
    m_trayIcon->setContextMenu(m_trayMenu);
    // Hosts that speak StatusNotifierItem send a click ("activate") and never
    // a double click: either brings the window back, as does "Obnovit".
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            platform::runGuarded([this] { restoreFromTray(); });
    });
    connect(m_trayRestoreAction, &QAction::triggered, this, platform::guarded([this] { restoreFromTray(); }));
    m_trayIcon->show();
}
