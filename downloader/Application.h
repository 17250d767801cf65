#pragma once

// The application title, also the title of the error box.
void applyApplicationNames();

// DISPLAY or WAYLAND_DISPLAY is set.
bool graphicalSession();
