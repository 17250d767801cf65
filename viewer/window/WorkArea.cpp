#include "viewer/window/WorkArea.h"

#include <QScreen>
#include <QWidget>

QRect fittedIntoWorkArea(const QRect &frame, const QRect &workArea)
{
    QRect fitted(frame.topLeft(), frame.size().boundedTo(workArea.size()));
    fitted.moveLeft(qBound(workArea.left(), fitted.left(), workArea.right() + 1 - fitted.width()));
    fitted.moveTop(qBound(workArea.top(), fitted.top(), workArea.bottom() + 1 - fitted.height()));
    return fitted;
}

void fitIntoWorkArea(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen || window->isMaximized() || window->isFullScreen())
        return;
    const QRect frame = window->frameGeometry();
    const QRect fitted = fittedIntoWorkArea(frame, screen->availableGeometry());
    if (fitted == frame)
        return;
    window->resize(window->size() - (frame.size() - fitted.size()));
    window->move(fitted.topLeft());
}
