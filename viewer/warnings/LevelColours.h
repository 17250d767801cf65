#pragma once

#include "core/warnings/WarningLevel.h"

#include <QColor>

// The levels' colours, as the national service shows them, wherever a
// warning is shown (the tray's mark, the window's line, the page), each with
// a text colour that reads on it.
QColor levelColour(core::warnings::WarningLevel level);
QColor textOnLevel(core::warnings::WarningLevel level);
