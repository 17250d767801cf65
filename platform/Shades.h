#pragma once

#include <QColor>

namespace platform {

// A colour from a background towards a text colour, by a share of 255: the
// shades that drawings beside texts take, so that they keep the colour
// scheme's contrast in light and dark schemes alike.
inline QColor shadeBetween(const QColor &background, const QColor &text, int towards)
{
    const auto channel = [towards](int a, int b) { return a + (b - a) * towards / 255; };
    return QColor(channel(background.red(), text.red()), channel(background.green(), text.green()),
                  channel(background.blue(), text.blue()));
}

} // namespace platform
