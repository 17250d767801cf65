/*
 * Looks up the background colour of a warning level and the text colour to go on it; a level
 * outside the three cases gets an invalid QColor.
 */
#include "viewer/warnings/LevelColours.h"

using core::warnings::WarningLevel;

QColor levelColour(WarningLevel level)
{
    switch (level) {
    case WarningLevel::Yellow:
        return {0xff, 0xd4, 0x00};
    case WarningLevel::Orange:
        return {0xff, 0x8a, 0x00};
    case WarningLevel::Red:
        return {0xd8, 0x10, 0x10};
    }
    return {};
}

QColor textOnLevel(WarningLevel level)
{
    return level == WarningLevel::Red ? QColor(Qt::white) : QColor(Qt::black);
}
