#pragma once

#include <QComboBox>

namespace platform {

// A pick-only list that shows its current text elided when it is wider than
// the box, with the whole text as the box's tooltip, instead of cutting it.
class ElidingComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ElidingComboBox(QWidget *parent = nullptr);

    // The current text as the box shows it.
    QString shownText() const;

    // The open list is as wide as its longest entry, up to the screen's width.
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateToolTip();
};

} // namespace platform
