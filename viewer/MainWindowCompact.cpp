#include "viewer/MainWindow.h"

#include "platform/IntegerText.h"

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
    // The small window leaves less room than the controls aligned to the
    // bottom take: the readings stay in front of them.
    m_topPanel->raise();
    m_readingsPanel->move(0, m_readingsPanel->y());
    m_updateIntervalsGroup->hide();
    Qt::WindowFlags flags = (windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool | Qt::CustomizeWindowHint
        | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMinMaxButtonsHint, false);
    m_compactModeAction->setChecked(true);
    if (m_stayOnTopCheck->isChecked())
        flags |= Qt::WindowStaysOnTopHint;
    setFrameFlags(flags);
    resizeFrameTo(kCompactSize);
    setFixedSize(size());
    m_translucent = true;
    setWindowOpacity(m_alpha / 255.0);
    setOpacityValue(platform::StrToInt(m_opacityEdit->text()));
}

void MainWindow::leaveCompactMode()
{
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, false);
    flags = (flags & ~(Qt::WindowType_Mask | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint))
        | Qt::Window;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFrameFlags(flags);
    m_translucent = false;
    setWindowOpacity(1.0);
    m_readingsPanel->move(kReadingsLeft, m_readingsPanel->y());
    m_updateIntervalsGroup->show();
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

// Sizes are of the whole window, frame included.
void MainWindow::resizeFrameTo(QSize outer)
{
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(outer - frame);
}

void MainWindow::onReadingsHovered()
{
    if (!m_translucent)
        return;
    setWindowOpacity(1.0);
    m_hoverTick = m_tickCount;
}

// The 8-bit opacity of the compact window: a typed number reaches it as its
// lowest 8 bits. Outside compact mode it is only kept.
void MainWindow::setOpacityValue(int alpha)
{
    m_alpha = alpha & 0xFF;
    if (m_translucent)
        setWindowOpacity(m_alpha / 255.0);
}
