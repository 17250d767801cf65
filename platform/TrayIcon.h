#pragma once

#include <QSystemTrayIcon>

namespace platform {

// The tray icon, with a tooltip that is always shown as plain text: its texts
// come from the network. Tray hosts that speak StatusNotifierItem take the
// tooltip as plain text; the classic tray shows it through Qt's tooltip,
// which would take a text that starts like markup for rich text, so there
// it is shown escaped. One per program.
class TrayIcon : public QSystemTrayIcon
{
    Q_OBJECT
public:
    explicit TrayIcon(const QIcon &icon, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace platform
