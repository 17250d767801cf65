/*
 * Shows texts in a row of labels, one more than the widths given, and lays them out again from the
 * left whenever a text, the size, the font or the style changes. m_texts keeps the full strings,
 * while a label may hold a shortened one, so comparing and measuring go by m_texts. The labels let
 * the mouse through, so the bar answers tooltip requests itself by finding the panel under the
 * pointer.
 */
#include "platform/StatusBar.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace platform {

namespace {

constexpr int kGap = 2;
constexpr int kTextMargin = 3;

} // namespace

// m_texts takes its size from m_widths, as the argument has been moved from by then; m_widths must
// stay declared before it.
StatusBar::StatusBar(QList<int> fixedWidths, QWidget *parent)
      : QWidget(parent), m_widths(std::move(fixedWidths)), m_texts(m_widths.size() + 1)
{
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        panel->setTextFormat(Qt::PlainText);
        panel->setIndent(kTextMargin);
        // The bar itself takes the mouse: a click's place decides what it does.
        panel->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (i < m_widths.size())
            panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_panels.append(panel);
    }
}

void StatusBar::setPanelText(int index, const QString &text)
{
    // An index out of range is ignored, and an unchanged text costs no new layout.
    if (index < 0 || index >= m_texts.size() || m_texts[index] == text)
        return;
    m_texts[index] = text;
    layOutPanels();
}

QRect StatusBar::panelRect(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels[index]->geometry() : QRect();
}

int StatusBar::lastPanelLeft() const
{
    return m_panels.constLast()->x();
}

bool StatusBar::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        for (const QLabel *panel : std::as_const(m_panels)) {
            if (panel->geometry().contains(help->pos()) && !panel->toolTip().isEmpty()) {
                QToolTip::showText(help->globalPos(), panel->toolTip(), this, panel->geometry());
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        layOutPanels();
    return QWidget::event(event);
}

void StatusBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutPanels();
}

// A fixed panel grows to its text; the last one takes what is left.
void StatusBar::layOutPanels()
{
    int left = 0;
    for (qsizetype i = 0; i < m_panels.size(); ++i) {
        QLabel *panel = m_panels[i];
        const int chrome = 2 * panel->frameWidth() + 2 * kTextMargin;
        const bool last = i == m_panels.size() - 1;
        const int needed = panel->fontMetrics().horizontalAdvance(m_texts[i]) + chrome;
        // A designed width of 100 gives a panel of 98, and with the gap the next one starts at
        // 100. A text needing 120 widens the panel to 120 and pushes the later ones right, until
        // the last may be left with 0.
        const int width = last ? qMax(0, this->width() - left) : qMax(m_widths[i] - kGap, needed);
        panel->setGeometry(left, 0, width, height());
        const bool elided = needed > width;
        panel->setText(elided ? panel->fontMetrics().elidedText(m_texts[i], Qt::ElideRight, width - chrome)
                              : m_texts[i]);
        // An empty tooltip marks a text shown whole; event() relies on this to show none for it.
        panel->setToolTip(elided ? m_texts[i] : QString());
        panel->setAccessibleName(m_texts[i]);
        left += width + kGap;
    }
}

} // namespace platform
