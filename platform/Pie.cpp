#include "platform/Pie.h"

#include <QPainter>

namespace platform {

Pie::Pie(QWidget *parent) : QWidget(parent) {}

void Pie::setAngles(int start, int end)
{
    if (start == m_start && end == m_end)
        return;
    m_start = start;
    m_end = end;
    update();
}

void Pie::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::gray));
    painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
    // Angles go in sixteenths of a degree. The sector always runs counter-
    // clockwise from the start to the end angle, the shorter or the longer
    // way round as the angles say; whole turns change nothing drawn.
    constexpr qint64 fullTurn = 360 * 16;
    const qint64 start = qint64(m_start) * 16 % fullTurn;
    const qint64 delta = (qint64(m_end) - m_start) * 16;
    qint64 span = ((delta % fullTurn) + fullTurn) % fullTurn;
    if (span == 0 && delta != 0)
        span = fullTurn;
    painter.drawPie(rect().adjusted(0, 0, -1, -1), int(start), int(span));
}

} // namespace platform
