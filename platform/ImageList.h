#pragma once

#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QHash>
#include <functional>
#include <memory>

class QPainter;

namespace platform {

// An indexed set of pictures of one size, drawn by the program at whatever
// pixel density the screen asks for. Each picture is drawn once per density;
// copies of a list share what was drawn.
class ImageList
{
public:
    using Painter = std::function<void(QPainter &painter, const QRect &bounds, int index)>;

    ImageList(QSize size, int count, Painter draw);

    int count() const { return m_count; }
    QSize size() const { return m_size; }

    // Null when the index is outside the set.
    QPixmap pixmap(int index, qreal devicePixelRatio = 1.0) const;
    QIcon icon(int index) const;

private:
    QSize m_size;
    int m_count;
    Painter m_draw;
    std::shared_ptr<QHash<QPair<int, qreal>, QPixmap>> m_drawn;
};

} // namespace platform
