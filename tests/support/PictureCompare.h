#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPixmap>

// Pictures compare by their pixels at the size the program shows them.
inline QImage pixelsOf(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

inline QImage pixelsOf(const QIcon &icon, QSize size = QSize(16, 16))
{
    return pixelsOf(icon.pixmap(size));
}

// Colours alike but for rounding, as a web page's drawing may shift them.
inline bool coloursNear(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

// How many pixels of the picture have about this colour.
inline int pixelsNear(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += coloursNear(image.pixelColor(x, y), colour);
    }
    return count;
}

// A colour scheme as far as the program's drawn pages take it: the base and
// the text on it.
inline QPalette schemePalette(const QColor &base, const QColor &text)
{
    QPalette palette;
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    return palette;
}
