#include "platform/TrayIcon.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace platform {

TrayIcon::TrayIcon(const QIcon &icon, QObject *parent) : QSystemTrayIcon(icon, parent)
{
    qApp->installEventFilter(this);
}

// The classic tray's icon is a small window of Qt's own that asks for its
// tooltip like any widget.
bool TrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()
        || qstrcmp(watched->metaObject()->className(), "QSystemTrayIconSys") != 0)
        return QSystemTrayIcon::eventFilter(watched, event);
    const auto *help = static_cast<QHelpEvent *>(event);
    QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(toolTip()), static_cast<QWidget *>(watched));
    return true;
}

} // namespace platform
