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
    // Angles go in sixteenths of a degree; the span is taken as it comes.
    painter.drawPie(rect().adjusted(0, 0, -1, -1), m_start * 16, (m_end - m_start) * 16);
}

} // namespace platform
