#include "viewer/tray/TrayPresence.h"

#include "viewer/warnings/LevelColours.h"
#include "viewer/window/NamedControls.h"

#include "platform/TrayIcon.h"

#include <QMenu>

namespace {

QAction *item(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut = {})
{
    QAction *action = named(menu->addAction(text), name);
    action->setShortcut(shortcut);
    // Only shown here: the window's keys go through the main menu.
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

} // namespace

TrayPresence::TrayPresence(QWidget *window) : QObject(window)
{
    m_menu = named(new QMenu(window), "trayMenu");
    QAction *updateAction =
        item(m_menu, "trayUpdateAction", QStringLiteral("Aktualizovat"), QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction *restoreAction = item(m_menu, "trayRestoreAction", QStringLiteral("Obnovit"));
    m_menu->setDefaultAction(restoreAction);
    QFont bold = restoreAction->font();
    bold.setBold(true);
    restoreAction->setFont(bold);
    m_menu->addSeparator();
    QAction *quitAction = item(m_menu, "trayQuitAction", QStringLiteral("Konec"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(updateAction, &QAction::triggered, this, &TrayPresence::updateRequested);
    connect(restoreAction, &QAction::triggered, this, &TrayPresence::restoreRequested);
    connect(quitAction, &QAction::triggered, this, &TrayPresence::quitRequested);

    m_icon = named(new platform::TrayIcon(noReadingIcon(), this), "trayIcon");
    m_icon->setToolTip(QStringLiteral("Ovzdušák2"));
    m_icon->setContextMenu(m_menu);
    // Hosts that speak StatusNotifierItem send a click ("activate") and never
    // a double click. The classic tray sends a click before a double click,
    // so a double click always ends with the window shown.
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            emit clicked();
        else if (reason == QSystemTrayIcon::DoubleClick)
            emit restoreRequested();
    });
    m_icon->show();
}

void TrayPresence::showTemperature(int celsius)
{
    m_celsius = celsius;
    m_shownPicture.reset();
}

void TrayPresence::showWarningMark(std::optional<core::warnings::WarningLevel> level)
{
    m_warningMark = level;
}

void TrayPresence::showState(const QString &toolTip, bool stale)
{
    if (toolTip != m_shownToolTip) {
        m_shownToolTip = toolTip;
        m_icon->setToolTip(toolTip);
    }
    const ShownPicture shown(m_celsius, stale, m_warningMark);
    if (shown != m_shownPicture) {
        m_shownPicture = shown;
        m_icon->setIcon(picture(stale));
    }
}

// The two sets cover -31 to 41 °C; other temperatures, and any with a
// warning's mark, are drawn as they come.
QIcon TrayPresence::picture(bool stale) const
{
    const auto mark = m_warningMark ? std::optional(levelColour(*m_warningMark)) : std::nullopt;
    if (!m_celsius)
        return noReadingIcon(mark);
    const int t = *m_celsius;
    const Freshness freshness = stale ? Freshness::Stale : Freshness::Current;
    if (mark)
        return temperatureIcon(t, freshness, mark);
    const platform::ImageList &set =
        t < 0 ? (stale ? m_staleFrostPictures : m_frostPictures) : (stale ? m_staleWarmPictures : m_warmPictures);
    const qint64 index = qAbs(qint64(t));
    return index < set.count() ? set.icon(int(index)) : temperatureIcon(t, freshness);
}

void TrayPresence::hide()
{
    m_icon->hide();
}
