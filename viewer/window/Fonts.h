#pragma once

#include <QFont>

// The desktop's sans-serif at a pixel size. The layout was drawn for a narrow
// face: a semi-condensed cut is taken where one is installed.
inline QFont sansFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setStretch(QFont::SemiCondensed);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
