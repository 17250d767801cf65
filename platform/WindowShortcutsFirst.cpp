#include "platform/WindowShortcutsFirst.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace platform {

WindowShortcutsFirst::WindowShortcutsFirst(QWidget *window, QList<QKeySequence> keys)
      : QObject(window), m_window(window), m_keys(std::move(keys))
{
    QCoreApplication::instance()->installEventFilter(this);
}

// A control claims a key for itself by accepting its shortcut override; left
// unclaimed, the key goes to the window's shortcut.
bool WindowShortcutsFirst::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType()
        || static_cast<QWidget *>(watched)->window() != m_window)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (!m_keys.contains(QKeySequence(key->keyCombination())))
        return QObject::eventFilter(watched, event);
    key->ignore();
    return true;
}

} // namespace platform
