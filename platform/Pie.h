#pragma once

#include <QWidget>

namespace platform {

// One sector of the ellipse that fills the widget, from the start angle
// counter-clockwise to the end angle, in degrees from 3 o'clock. The angles
// are taken as given, not normalised.
class Pie : public QWidget
{
    Q_OBJECT
public:
    explicit Pie(QWidget *parent = nullptr);

    int startAngle() const { return m_start; }
    int endAngle() const { return m_end; }
    void setAngles(int start, int end);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_start = 0;
    int m_end = 90;
};

} // namespace platform
