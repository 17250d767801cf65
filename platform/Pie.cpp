#include "platform/Pie.h"

#include <QPainter>

namespace platform {

namespace {

// From one colour towards another by a fraction of 255.
QColor blend(const QColor &from, const QColor &to, int towards)
{
    const auto channel = [towards](int a, int b) { return a + (b - a) * towards / 255; };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

} // namespace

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
    // Silver with a grey outline on white; in any colour scheme a shade
    // between the background and the text, so texts over it stay readable.
    painter.setPen(QPen(blend(palette().color(QPalette::Base), palette().color(QPalette::Text), 0x5F)));
    painter.setBrush(blend(palette().color(QPalette::Base), palette().color(QPalette::Text), 0x3F));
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
