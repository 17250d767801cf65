#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <functional>
#include <utility>

// Pictures compare by their pixels at the size the program shows them.
inline QImage pixelsOf(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

inline QImage pixelsOf(const QIcon &icon, QSize size = QSize(16, 16))
{
    return pixelsOf(icon.pixmap(size));
}

// Colours alike but for rounding, as a web page's drawing may shift them; a
// wider tolerance for the blending of a text's edges.
inline bool coloursNear(const QColor &a, const QColor &b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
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

// The colour of what is drawn on a background: the pixel that differs most
// from the background colour (a text's stems are drawn in its full colour).
inline QColor inkColour(const QImage &picture, const QColor &background)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    QColor ink = background;
    int farthest = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QColor colour = pixels.pixelColor(x, y);
            const int distance = qAbs(colour.red() - background.red()) + qAbs(colour.green() - background.green())
                + qAbs(colour.blue() - background.blue());
            if (distance > farthest) {
                farthest = distance;
                ink = colour;
            }
        }
    }
    return ink;
}

// What the screen shows of a window: the page may be drawn by another process.
inline QImage shownOnScreen(QWidget *window)
{
    return window->screen()->grabWindow(window->winId()).toImage();
}

// What the screen shows of a window once it is complete and holds still (two
// pictures in a row alike): another process paints a page a part at a time,
// and may paint it again. Null when that does not come within the time.
inline QImage settledOnScreen(QWidget *window, const std::function<bool(const QImage &)> &complete,
                              int timeoutMs = 10000)
{
    QImage shot;
    const bool settled = QTest::qWaitFor(
        [&] {
            const QImage previous = std::exchange(shot, shownOnScreen(window));
            return shot == previous && complete(shot);
        },
        timeoutMs);
    return settled ? shot : QImage();
}
