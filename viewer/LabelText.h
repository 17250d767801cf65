#pragma once

#include <QLabel>

// Puts a text into a label that sizes itself to its text.
inline void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}
