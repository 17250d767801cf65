#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QAction;

namespace platform {
class FrameWatcher;
}

// Compact mode: the window shrunk to the readings, a translucent tool window,
// on top of others if so set; opaque while the mouse moves over the readings,
// and translucent again ten ticks of the update cycle later.
//
// It owns its menu item, whose check mark is the mode, and the window's frame
// and size. The window arranges its parts (the readings panel, the top
// panel's interval edits, the page view) for either mode and lays them out
// through the calls it gives (Layout); it passes on the hovers the readings
// panel reports and the update cycle's ticks.
class CompactMode : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        // "Průhlednost", as typed, and "Okno vždy navrchu".
        std::function<QString()> opacity;
        std::function<bool()> stayOnTop;
    };
    struct Layout
    {
        std::function<void(bool compact)> arrange;
        std::function<void()> align;
        // The whole window's smallest size outside compact mode, and the
        // size inside the frame that shows the readings whole.
        std::function<QSize()> normalMinimumSize;
        std::function<QSize()> compactContentSize;
    };

    CompactMode(QWidget *window, Settings settings, Layout layout);

    // "TinyOvzdušák", for the main menu.
    QAction *switchAction() const { return m_switch; }
    void toggle();
    // The layout of compact mode is in place (the check mark follows later).
    bool hasCompactLayout() const { return m_compactLayout; }

    // With the tick count of the update cycle at the moment.
    void onReadingsHovered(int tick);
    void restoreOpacityAt(int tick);

private:
    void enter();
    void leave();
    void setOpacityValue(int alpha);
    void setFrameFlags(Qt::WindowFlags flags);
    void resizeFrameTo(QSize outer);
    void fitFrame();
    qreal titleWidth() const;
    void onFrameChanged();

    QWidget *m_window;
    Settings m_settings;
    Layout m_layout;
    QAction *m_switch;
    platform::FrameWatcher *m_frameWatcher;
    int m_hoverTick = 0;
    int m_alpha = 255;
    bool m_translucent = false;
    bool m_compactLayout = false;
    // The whole window's size as the mode wants it, and the size inside the
    // frame that it last came to.
    std::optional<QSize> m_outerSize;
    QSize m_fittedSize;
};
