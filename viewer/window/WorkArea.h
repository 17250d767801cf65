#pragma once

#include <QRect>

class QWidget;

// A window, frame included, no larger than the screen's work area (the screen
// without the desktop's panels) and inside it. A screen smaller than the
// window's design (a high scale factor on a low screen) would otherwise cut
// off its bottom, out of the user's reach.

// The frame's place and size that fit the work area: as large as it was, up
// to the work area's size, moved in by as little as it takes.
QRect fittedIntoWorkArea(const QRect &frame, const QRect &workArea);

// Fits a top-level window into the work area of its screen; the frame it
// has now is counted.
void fitIntoWorkArea(QWidget *window);
