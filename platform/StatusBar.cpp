#include "platform/StatusBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace platform {

StatusBar::StatusBar(QList<int> fixedWidths, QWidget *parent)
    : QWidget(parent), m_widths(std::move(fixedWidths)), m_texts(m_widths.size() + 1)
{
}

void StatusBar::setPanelText(int index, const QString &text)
{
    if (index < 0 || index >= m_texts.size() || m_texts[index] == text)
        return;
    m_texts[index] = text;
    update();
}

void StatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    int left = 0;
    for (int i = 0; i < m_texts.size(); ++i) {
        const bool last = i == m_texts.size() - 1;
        const QRect panel(left, 0, last ? width() - left : m_widths[i] - 2, height());
        if (!last) {
            QStyleOptionFrame frame;
            frame.initFrom(this);
            frame.rect = panel;
            frame.lineWidth = 1;
            frame.state |= QStyle::State_Sunken;
            style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(panel.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         fontMetrics().elidedText(m_texts[i], Qt::ElideRight, panel.width() - 6));
        left += last ? 0 : m_widths[i];
    }
}

} // namespace platform
