#pragma once

#include <QByteArray>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QTimer;

namespace platform {
class Timer;
class WebBrowser;
} // namespace platform

// The page view: the forecast page or webcam chosen in the page list, shown in
// the window and loaded again on its own timer (every so many minutes for a
// forecast, seconds for a webcam). The rest of the program asks it only to go
// to an address, to load the page again, to be seen or not, where to stand,
// and to serve the program's own pages. The window wires the top panel's page
// list, refresh button and interval edits to it, the menus' pages, the
// history's graph page, and offline mode and minimising.
class PageView : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        // The interval edits, as typed.
        std::function<QString()> forecastInterval;
        std::function<QString()> webcamInterval;
        std::function<bool()> offline;
        std::function<bool()> noPeriodicRefresh;
    };

    PageView(Settings settings, QWidget *client);

    void navigate(const QString &address);
    bool isShowing(const QString &address) const;
    // Nothing while offline.
    void refresh();
    // Draws the program's own pages (platform/web/ProgramPages.h) at every load.
    void servePages(std::function<QByteArray(const QString &name)> draw);
    // The program's page at this address is drawn for the area's width: it is
    // drawn again once a new width has stayed for a moment.
    void drawAgainForNewWidths(const QString &address);
    // Hidden, the page's engine is let go after a while; kept, it stays as it was.
    void setShown(bool shown);
    void setKeptWhileHidden(bool kept);

    // The page at a position of the page list: goes there and sets the timer for its kind.
    void choosePage(int position);
    void onIntervalChanged();
    void onRefreshTick();
    void setPeriodicRefresh(bool on);

    // It fills the area the window gives it, or stands aside so that the
    // settings panel under it can be seen.
    void alignToArea();
    void place(const QRect &area);
    // The width of the area it fills, or would fill when aside: what a page is drawn for.
    int areaWidth() const { return m_areaWidth; }
    void moveAside();
    bool isMovedAside() const;

private:
    Settings m_settings;
    int m_areaWidth = 0;
    platform::WebBrowser *m_view;
    platform::Timer *m_timer;
    QString m_widthBoundAddress;
    QTimer *m_widthSettled;
    // The page chosen last is a webcam.
    bool m_webcam = false;
    bool m_aligned = false;
};
