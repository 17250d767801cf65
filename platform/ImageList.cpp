#include "platform/ImageList.h"

#include <QIconEngine>
#include <QPainter>
#include <QtMath>

namespace platform {

namespace {

// Draws one picture of the list at the size and density asked for, so that
// icons stay sharp on high-density screens.
class ImageListIconEngine : public QIconEngine
{
public:
    ImageListIconEngine(const ImageList &list, int index) : m_list(list), m_index(index) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        const qreal scale = painter->device()->devicePixelRatioF();
        painter->drawPixmap(rect, m_list.pixmap(m_index, scale * rect.width() / m_list.size().width()));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return m_list.pixmap(m_index, qreal(size.width()) / m_list.size().width());
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return m_list.size().scaled(size, Qt::KeepAspectRatio);
    }

    QIconEngine *clone() const override { return new ImageListIconEngine(m_list, m_index); }

private:
    ImageList m_list;
    int m_index;
};

} // namespace

ImageList::ImageList(QSize size, int count, Painter draw)
    : m_size(size), m_count(count), m_draw(std::move(draw)), m_drawn(std::make_shared<QHash<QPair<int, qreal>, QPixmap>>())
{
}

QPixmap ImageList::pixmap(int index, qreal devicePixelRatio) const
{
    if (index < 0 || index >= m_count)
        return {};
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QPair<int, qreal> key(index, ratio);
    if (const auto drawn = m_drawn->constFind(key); drawn != m_drawn->cend())
        return *drawn;
    QPixmap picture(QSize(qCeil(m_size.width() * ratio), qCeil(m_size.height() * ratio)));
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_draw(painter, QRect(QPoint(0, 0), m_size), index);
    painter.end();
    m_drawn->insert(key, picture);
    return picture;
}

QIcon ImageList::icon(int index) const
{
    if (index < 0 || index >= m_count)
        return {};
    return QIcon(new ImageListIconEngine(*this, index));
}

} // namespace platform
