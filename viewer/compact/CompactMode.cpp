#include "viewer/compact/CompactMode.h"

#include "viewer/window/NamedControls.h"
#include "viewer/window/WorkArea.h"

#include "platform/FrameWatcher.h"
#include "platform/HandlerGuard.h"
#include "platform/IntegerText.h"
#include "platform/WindowSystem.h"

#include <QAction>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QtMath>
#include <QWidget>

namespace {

constexpr QSize kCompactSize(182, 125);
constexpr QSize kNormalSize(459, 465);
constexpr int kRestoreAfterTicks = 10;

} // namespace

CompactMode::CompactMode(QWidget *window, Settings settings, Layout layout)
      : QObject(window), m_window(window), m_settings(std::move(settings)), m_layout(std::move(layout)),
        m_switch(named(new QAction(QStringLiteral("TinyOvzdušák"), this), "compactModeAction")),
        m_frameWatcher(new platform::FrameWatcher(window))
{
    m_switch->setShortcut(Qt::Key_F7);
    m_switch->setCheckable(true);
    // The mode sets the check mark itself, in its own order of steps.
    connect(m_switch, &QAction::triggered, this, platform::guarded([this] {
                m_switch->setChecked(!m_switch->isChecked());
                toggle();
            }));
    connect(m_frameWatcher, &platform::FrameWatcher::frameChanged, this,
            platform::guarded([this] { onFrameChanged(); }));
}

void CompactMode::toggle()
{
    if (m_switch->isChecked())
        leave();
    else
        enter();
}

void CompactMode::enter()
{
    m_layout.arrange(true);
    m_compactLayout = true;
    resizeFrameTo(kCompactSize);
    Qt::WindowFlags flags = (m_window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool | Qt::CustomizeWindowHint
        | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMinMaxButtonsHint, false);
    m_switch->setChecked(true);
    if (m_settings.stayOnTop())
        flags |= Qt::WindowStaysOnTopHint;
    if (platform::windowSystemTakesWindowStyles())
        setFrameFlags(flags);
    else if (m_settings.stayOnTop())
        platform::reportRefusedWindowStyle(QStringLiteral("grafické prostředí nedovoluje programům držet okno "
                                                          "vždy navrchu"));
    m_translucent = true;
    platform::setWindowOpacity(m_window, m_alpha / 255.0);
    setOpacityValue(platform::StrToInt(m_settings.opacity()));
}

void CompactMode::leave()
{
    Qt::WindowFlags flags = m_window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, false);
    flags = (flags & ~(Qt::WindowType_Mask | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint))
        | Qt::Window;
    if (platform::windowSystemTakesWindowStyles())
        setFrameFlags(flags);
    m_translucent = false;
    platform::setWindowOpacity(m_window, 1.0);
    m_compactLayout = false;
    m_layout.arrange(false);
    resizeFrameTo(kNormalSize);
    m_switch->setChecked(false);
}

// Changing the frame hides a window; it comes back where it was.
void CompactMode::setFrameFlags(Qt::WindowFlags flags)
{
    if (flags == m_window->windowFlags())
        return;
    const QPoint at = m_window->pos();
    const bool wasVisible = m_window->isVisible();
    m_window->setWindowFlags(flags);
    m_window->move(at);
    if (wasVisible)
        m_window->show();
}

// Sizes are of the whole window, frame included. The window manager frames a
// window anew after its kind changed, and says so only later (the title bar
// of a tool window is lower, and at a scale factor above 1 the frame takes
// fewer of the program's pixels): when the frame changes, the size is fitted
// again, unless the user has sized or maximised the window since.
void CompactMode::resizeFrameTo(QSize outer)
{
    m_outerSize = outer;
    fitFrame();
}

void CompactMode::onFrameChanged()
{
    if (m_outerSize
        && (m_compactLayout
            || (m_window->size() == m_fittedSize && !m_window->isMaximized() && !m_window->isFullScreen())))
        fitFrame();
}

void CompactMode::fitFrame()
{
    const QMarginsF frame = m_frameWatcher->frame();
    m_fittedSize = (QSizeF(*m_outerSize) - QSizeF(frame.left() + frame.right(), frame.top() + frame.bottom())).toSize();
    if (m_compactLayout) {
        // Where the window system keeps frames to itself, the frame stays an
        // ordinary one, larger than the compact size foresees: it grows
        // around the readings and the title.
        if (!platform::windowSystemTakesWindowStyles()) {
            m_fittedSize = m_fittedSize.expandedTo(m_layout.compactContentSize());
            m_fittedSize.setWidth(qMax(m_fittedSize.width(), qCeil(titleWidth() - frame.left() - frame.right())));
        }
        m_window->setFixedSize(m_fittedSize);
    } else {
        m_window->setMinimumSize(m_layout.normalMinimumSize());
        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_window->resize(m_fittedSize);
        fitIntoWorkArea(m_window);
        m_fittedSize = m_window->size();
    }
    m_layout.align();
}

// Qt's own frame on Wayland centres the title over the whole width, in a
// 14 px letter, and cuts it short before its three buttons at the right.
qreal CompactMode::titleWidth() const
{
    constexpr qreal kButtonsRoom = 3 * 18 + 3 * 5 + 8;
    QFont font = QGuiApplication::font();
    font.setPixelSize(14);
    const qreal title = QFontMetricsF(font).horizontalAdvance(m_window->windowTitle());
    return title + 2 * kButtonsRoom;
}

void CompactMode::onReadingsHovered(int tick)
{
    if (!m_translucent)
        return;
    platform::setWindowOpacity(m_window, 1.0);
    m_hoverTick = tick;
}

// Whatever the mode: outside it the value is only kept.
void CompactMode::restoreOpacityAt(int tick)
{
    if (tick == m_hoverTick + kRestoreAfterTicks)
        setOpacityValue(platform::StrToInt(m_settings.opacity()));
}

// The 8-bit opacity of the compact window: a typed number reaches it as its
// lowest 8 bits. Outside compact mode it is only kept.
void CompactMode::setOpacityValue(int alpha)
{
    m_alpha = alpha & 0xFF;
    if (m_translucent)
        platform::setWindowOpacity(m_window, m_alpha / 255.0);
}
