#pragma once

#include <QString>

class QWidget;

namespace platform {

// What the desktop's window system lets a program decide about its own
// top-level windows. X11 window managers take a window's kind (tool window),
// stacking (always on top) and translucency from the program. Wayland
// compositors keep stacking and translucency to themselves, and there a shown
// window whose kind changes comes back without its picture, so a program
// keeps its windows' kind as it is.
bool windowSystemTakesWindowStyles();

// Sets a top-level window's opacity where the window system allows it.
// Elsewhere the window stays opaque and standard error says so once per run.
void setWindowOpacity(QWidget *window, qreal level);

// Tells on standard error, once per run, that the window system refused a
// wish of the program: "<application title>: <what>".
void reportRefusedWindowStyle(const QString &what);

} // namespace platform
