#pragma once

#include <QImage>
#include <QRect>

// The screen of the compositor that run-on-weston.sh starts, as that compositor
// shows it (windows with the frames it draws for them), from its own
// screenshot tool. Null when it gives none within ten seconds. The caller's
// windows keep answering the compositor meanwhile.
QImage compositorScreen();

// The part of that screen that is not its plain background.
QRect shownOnCompositorScreen(const QImage &screen);
