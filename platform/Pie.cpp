#include "platform/Pie.h"

#include "platform/Shades.h"

#include <QPainter>

namespace platform {

Pie::Pie(QWidget *parent) : QWidget(parent) { }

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
    // Silver with a grey outline on white; in any colour scheme shades
    // between the background and the text: the outline stands out from the
    // background as a drawing must (3:1), and texts over the fill stay readable.
    const QColor background = palette().color(QPalette::Base);
    const QColor text = palette().color(QPalette::Text);
    painter.setPen(QPen(shadeBetween(background, text, 0x80)));
    painter.setBrush(shadeBetween(background, text, 0x3F));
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
