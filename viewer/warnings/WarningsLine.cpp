/*
 * Draws one line of bold text about the warnings, coloured by their level, and emits clicked()
 * when it is clicked. showContent() stores the content and asks for a repaint; paintEvent() then
 * takes text and colours from what is stored.
 */
#include "viewer/warnings/WarningsLine.h"

#include "viewer/warnings/LevelColours.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kPadding = 4;

} // namespace

WarningsLine::WarningsLine(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("warningsLine"));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Výstrahy"));
    // Hidden from the start; showContent() changes the content and not whether the line is
    // visible.
    hide();
}

void WarningsLine::showContent(const std::optional<WarningsLineContent> &content)
{
    // The same content again costs no repaint and leaves the tooltip as it is.
    if (content == m_content)
        return;
    m_content = content;
    setToolTip(text());
    setAccessibleDescription(text());
    update();
}

QColor WarningsLine::background() const
{
    // Both the content and its level may be absent; either way the palette's colour is used, as in
    // foreground(), so the two stay a matching pair.
    if (m_content && m_content->level)
        return levelColour(*m_content->level);
    return palette().color(QPalette::AlternateBase);
}

QColor WarningsLine::foreground() const
{
    if (m_content && m_content->level)
        return textOnLevel(*m_content->level);
    return palette().color(QPalette::Text);
}

int WarningsLine::lineHeight() const
{
    return fontMetrics().height() + 4;
}

void WarningsLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), background());
    painter.setPen(foreground());
    const QRect room = rect().adjusted(kPadding, 0, -kPadding, 0);
    painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
}

void WarningsLine::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the line does not count, so a press can be taken back by moving off before
    // letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
