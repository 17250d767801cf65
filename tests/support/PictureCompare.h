#pragma once

#include <QIcon>
#include <QImage>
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
