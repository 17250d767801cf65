#include "viewer/window/MainWindow.h"

#include "platform/FrameWatcher.h"
#include "platform/IntegerText.h"
#include "platform/WindowSystem.h"
#include "platform/web/WebBrowser.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QCheckBox>

namespace {

constexpr QSize kCompactSize(182, 125);
constexpr int kNormalWidth = 459;
constexpr int kNormalHeight = 465;
constexpr int kReadingsLeft = 267;

} // namespace

void MainWindow::toggleCompactMode()
{
    if (m_compactModeAction->isChecked())
        leaveCompactMode();
    else
        enterCompactMode();
}

void MainWindow::enterCompactMode()
{
    m_readingsSize = m_readingsPanel->size();
    m_hoverSize = m_hoverArea->size();
    m_readingsPanel->move(0, m_readingsPanel->y());
    m_updateIntervalsGroup->hide();
    // The page cannot be seen in the small window: its engine is released.
    m_webView->hide();
    m_compactLayout = true;
    resizeFrameTo(kCompactSize);
    Qt::WindowFlags flags = (windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool | Qt::CustomizeWindowHint
        | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMinMaxButtonsHint, false);
    m_compactModeAction->setChecked(true);
    if (m_stayOnTopCheck->isChecked())
        flags |= Qt::WindowStaysOnTopHint;
    if (platform::windowSystemTakesWindowStyles())
        setFrameFlags(flags);
    else if (m_stayOnTopCheck->isChecked())
        platform::reportRefusedWindowStyle(QStringLiteral("grafické prostředí nedovoluje programům držet okno "
                                                          "vždy navrchu"));
    m_translucent = true;
    platform::setWindowOpacity(this, m_alpha / 255.0);
    setOpacityValue(platform::StrToInt(m_opacityEdit->text()));
}

void MainWindow::leaveCompactMode()
{
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, false);
    flags = (flags & ~(Qt::WindowType_Mask | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint))
        | Qt::Window;
    if (platform::windowSystemTakesWindowStyles())
        setFrameFlags(flags);
    m_translucent = false;
    platform::setWindowOpacity(this, 1.0);
    m_compactLayout = false;
    m_readingsPanel->setGeometry(QRect(QPoint(kReadingsLeft, m_readingsPanel->y()), m_readingsSize));
    m_hoverArea->resize(m_hoverSize);
    m_updateIntervalsGroup->show();
    m_webView->show();
    resizeFrameTo(QSize(kNormalWidth, kNormalHeight));
    m_compactModeAction->setChecked(false);
}

// Changing the frame hides a window; it comes back where it was.
void MainWindow::setFrameFlags(Qt::WindowFlags flags)
{
    if (flags == windowFlags())
        return;
    const QPoint at = pos();
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    move(at);
    if (wasVisible)
        show();
}

// Sizes are of the whole window, frame included. The window manager frames a
// window anew after its kind changed, and says so only later (the title bar
// of a tool window is lower, and at a scale factor above 1 the frame takes
// fewer of the program's pixels): when the frame changes, the size is fitted
// again, unless the user has sized or maximised the window since.
void MainWindow::resizeFrameTo(QSize outer)
{
    m_outerSize = outer;
    fitFrame();
}

void MainWindow::onFrameChanged()
{
    if (m_outerSize && (m_compactLayout || (size() == m_fittedSize && !isMaximized() && !isFullScreen())))
        fitFrame();
}

void MainWindow::fitFrame()
{
    const QMarginsF frame = m_frameWatcher->frame();
    m_fittedSize = (QSizeF(*m_outerSize) - QSizeF(frame.left() + frame.right(), frame.top() + frame.bottom())).toSize();
    if (m_compactLayout) {
        setFixedSize(m_fittedSize);
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(m_fittedSize);
    }
    alignControls();
}

// In the small window the readings cover the whole client area: however thin
// the window manager's frame, nothing of the controls below them shows.
void MainWindow::alignCompactReadings(int clientHeight)
{
    if (!m_compactLayout)
        return;
    m_topPanel->raise();
    m_topPanel->resize(m_topPanel->width(), qMax(m_topPanel->height(), clientHeight));
    m_readingsPanel->resize(m_readingsPanel->width(), qMax(m_readingsSize.height(), clientHeight - m_readingsPanel->y()));
    m_hoverArea->resize(m_hoverArea->width(), qMax(m_hoverSize.height(), m_readingsPanel->height()));
}

void MainWindow::onReadingsHovered()
{
    if (!m_translucent)
        return;
    platform::setWindowOpacity(this, 1.0);
    m_hoverTick = m_tickCount;
}

// The 8-bit opacity of the compact window: a typed number reaches it as its
// lowest 8 bits. Outside compact mode it is only kept.
void MainWindow::setOpacityValue(int alpha)
{
    m_alpha = alpha & 0xFF;
    if (m_translucent)
        platform::setWindowOpacity(this, m_alpha / 255.0);
}
