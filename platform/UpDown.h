#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace platform {

// Up and down arrows that step the whole number in an edit within a range.
// Only the arrows are limited; text typed into the edit is left as it is.
class UpDown : public QWidget
{
    Q_OBJECT
public:
    UpDown(QLineEdit *associate, int minimum, int maximum, QWidget *parent = nullptr);

    int position() const;
    void stepBy(int steps);

private:
    QLineEdit *m_associate;
    QToolButton *m_up;
    QToolButton *m_down;
    int m_minimum;
    int m_maximum;
};

} // namespace platform
