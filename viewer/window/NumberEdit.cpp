#include "viewer/window/NumberEdit.h"

#include "platform/Error.h"
#include "platform/HandlerGuard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// What QLineEdit keeps free on either side of its text.
constexpr int kTextMargin = 2;

} // namespace

NumberEdit::NumberEdit(const QString &text, QWidget *parent) : QLineEdit(text, parent), m_entry(text)
{
    connect(this, &QLineEdit::textChanged, this, &NumberEdit::onTextChanged);
}

// Typing marks the edit modified; a text set by the program clears the mark.
void NumberEdit::onTextChanged(const QString &text)
{
    showWholeTextInToolTip();
    if (m_restoring)
        return;
    if (!isModified())
        m_entry.setByProgram(text);
    else if (!m_entry.typed(text))
        return;
    emit numberChanged();
}

// Leaving for another window, or for a menu, is no end of the entry.
void NumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        finishEntry();
}

void NumberEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        finishEntry();
    QLineEdit::keyPressEvent(event);
}

// The text in effect before the typing comes back first, so that the box is
// seen over it.
void NumberEdit::finishEntry()
{
    const auto refusal = m_entry.finished(text());
    if (!refusal)
        return;
    m_restoring = true;
    setText(refusal->restored);
    m_restoring = false;
    emit numberChanged();
    platform::runGuarded([&] { throw platform::Error(refusal->message); });
}

QRect NumberEdit::textRoom() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .marginsRemoved(textMargins())
        .adjusted(kTextMargin, 0, -kTextMargin, 0);
}

bool NumberEdit::showsWholeText() const
{
    return fontMetrics().horizontalAdvance(text()) <= textRoom().width();
}

void NumberEdit::showWholeTextInToolTip()
{
    setToolTip(showsWholeText() ? QString() : text());
}

void NumberEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    showWholeTextInToolTip();
}

// While edited, the field scrolls as any edit does.
void NumberEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus() || showsWholeText()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect room = textRoom();
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
}
