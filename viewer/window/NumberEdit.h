#pragma once

#include "viewer/window/NumberEntry.h"

#include <QLineEdit>

// An edit for a whole number (the interval and opacity fields). It takes
// typing by the rules of NumberEntry: a bad number is refused with the
// classic error box when the user leaves the field or presses Enter, never
// while typing. A number wider than the field is drawn cut short with an
// ellipsis while the field is not being edited, with the whole number in its
// tooltip.
class NumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    NumberEdit(const QString &text, QWidget *parent);

    bool showsWholeText() const;

Q_SIGNALS:
    // The text in effect changed: put in by the program, or typed as a whole number.
    void numberChanged();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onTextChanged(const QString &text);
    void finishEntry();
    void showWholeTextInToolTip();
    QRect textRoom() const;

    NumberEntry m_entry;
    bool m_restoring = false;
};
