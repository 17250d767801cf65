#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

// A tray host on the session bus that speaks StatusNotifierItem, as KDE,
// GNOME's AppIndicator extension and Xfce run one: the tray-host program,
// started for as long as this object lives. Start it before the program under
// test creates its tray icon. Reads the items as a host does and clicks them
// as a host does.
class TrayHost
{
public:
    TrayHost();
    ~TrayHost();
    TrayHost(const TrayHost &) = delete;
    TrayHost &operator=(const TrayHost &) = delete;

    bool isRunning() const { return m_ready; }

    // Bus services of the registered items, oldest first.
    QStringList items() const;
    // The item of that process; empty while it has none.
    QString itemOf(qint64 pid) const;

    // The item's title, which hosts show in their settings.
    QString title(const QString &item) const;
    // The tooltip's title and text, joined by a line break.
    QString toolTip(const QString &item) const;
    // The item's picture, the largest one it offers.
    QImage icon(const QString &item) const;

    // A click on the item, as hosts send it (they never send a double click).
    bool activate(const QString &item) const;

private:
    QProcess m_process;
    bool m_ready = false;
};
