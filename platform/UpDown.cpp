/*
 * Steps the number in an edit with two arrow buttons and keeps no value of its own: each step
 * reads the edit, adds, limits the sum to the range and writes it back as text.
 */
#include "platform/UpDown.h"

#include "platform/IntegerText.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform {

UpDown::UpDown(QLineEdit *associate, int minimum, int maximum, QWidget *parent)
    : QWidget(parent), m_associate(associate), m_up(new QToolButton(this)), m_down(new QToolButton(this)),
      m_minimum(minimum), m_maximum(maximum)
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        // A click on an arrow leaves the keyboard focus in the edit.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

// The position follows the edit; a text that is no number counts as the lowest value.
int UpDown::position() const
{
    return qBound(m_minimum, StrToIntDef(m_associate->text(), m_minimum), m_maximum);
}

void UpDown::stepBy(int steps)
{
    // In a range of 1 to 10 a typed 50 counts as 10, so up writes 10 and down writes 9.
    m_associate->setText(QString::number(qBound(m_minimum, position() + steps, m_maximum)));
}

} // namespace platform
