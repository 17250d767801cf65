#include "viewer/about/AboutPictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <functional>

namespace {

// Paints in logical units onto a pixmap of the density asked for, so the
// picture stays sharp on high-density screens.
QPixmap drawn(QSize size, qreal devicePixelRatio, const std::function<void(QPainter &)> &draw)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QPixmap picture(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter);
    return picture;
}

QFont boldFont(int pixelSize, bool italic = false)
{
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setItalic(italic);
    return font;
}

void drawThermometer(QPainter &painter)
{
    const QRectF tube(22, 10, 10, 54);
    const QRectF bulb(17, 58, 20, 20);
    QPainterPath glass;
    glass.setFillRule(Qt::WindingFill);
    glass.addRoundedRect(tube, 5, 5);
    glass.addEllipse(bulb);
    painter.setPen(QPen(QColor(0x3a, 0x4a, 0x5a), 1.4));
    painter.setBrush(QColor(0xf6, 0xfa, 0xff));
    painter.drawPath(glass.simplified());

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd4, 0x1e, 0x1e));
    painter.drawEllipse(bulb.adjusted(3.5, 3.5, -3.5, -3.5));
    painter.drawRoundedRect(QRectF(tube.left() + 3, 28, tube.width() - 6, 36), 2, 2);

    painter.setPen(QPen(QColor(0x3a, 0x4a, 0x5a), 1));
    for (int mark = 0; mark <= 8; ++mark) {
        const qreal y = 16 + mark * 5.5;
        painter.drawLine(QPointF(tube.right() + 2, y), QPointF(tube.right() + (mark % 2 ? 4 : 7), y));
    }
}

void drawSunAndCloud(QPainter &painter)
{
    const QPointF sun(249, 19);
    painter.setPen(QPen(QColor(0xff, 0xb3, 0x00), 1.8, Qt::SolidLine, Qt::RoundCap));
    for (int ray = 0; ray < 12; ++ray) {
        const QLineF line = QLineF::fromPolar(16, ray * 30.0).translated(sun);
        painter.drawLine(line.pointAt(0.7), line.p2());
    }
    QRadialGradient glow(sun, 9.5, sun - QPointF(3, 3));
    glow.setColorAt(0, QColor(0xff, 0xf3, 0x8a));
    glow.setColorAt(1, QColor(0xff, 0xc4, 0x1a));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(sun, 9.5, 9.5);

    QPainterPath cloud;
    cloud.setFillRule(Qt::WindingFill);
    cloud.addEllipse(QPointF(236, 34), 8, 7);
    cloud.addEllipse(QPointF(248, 30), 10, 9);
    cloud.addEllipse(QPointF(260, 35), 7, 6);
    cloud.addRoundedRect(QRectF(228, 33, 39, 9), 4.5, 4.5);
    painter.setPen(QPen(QColor(0xa8, 0xbc, 0xd0), 1));
    painter.setBrush(Qt::white);
    painter.drawPath(cloud.simplified());
}

void drawBanner(QPainter &painter)
{
    const QRectF bounds(QPointF(0, 0), QSizeF(kBannerSize));
    QLinearGradient sky(bounds.topLeft(), bounds.bottomLeft());
    sky.setColorAt(0, QColor(0x2f, 0x7f, 0xd6));
    sky.setColorAt(0.7, QColor(0x8c, 0xc8, 0xf4));
    sky.setColorAt(1, QColor(0xe4, 0xf4, 0xff));
    painter.fillRect(bounds, sky);

    drawThermometer(painter);
    drawSunAndCloud(painter);

    // As large as fits between the thermometer and the sun; a soft shadow
    // keeps the white name readable on the pale lower sky.
    const QString name = QStringLiteral("Ovzdušák2");
    const QRectF title(46, 6, 180, 48);
    QFont titleFont = boldFont(34);
    while (titleFont.pixelSize() > 12 && QFontMetricsF(titleFont).horizontalAdvance(name) > title.width())
        titleFont.setPixelSize(titleFont.pixelSize() - 1);
    painter.setFont(titleFont);
    painter.setPen(QColor(0x10, 0x30, 0x60, 150));
    painter.drawText(title.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter.setPen(Qt::white);
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, name);

    painter.setFont(boldFont(12, true));
    painter.setPen(QColor(0x12, 0x3c, 0x6e));
    painter.drawText(QRectF(50, 58, 215, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("ovzdušák pro vaši plochu"));
}

void drawPortalEmblem(QPainter &painter)
{
    const QPointF centre(25, 25);
    const qreal radius = 22;
    QRadialGradient sea(centre, radius, centre - QPointF(8, 8));
    sea.setColorAt(0, QColor(0x8f, 0xd8, 0xff));
    sea.setColorAt(1, QColor(0x10, 0x5a, 0xb0));
    painter.setPen(QPen(QColor(0x0a, 0x36, 0x6e), 1.5));
    painter.setBrush(sea);
    painter.drawEllipse(centre, radius, radius);

    // Meridians and parallels, kept inside the globe.
    QPainterPath globe;
    globe.addEllipse(centre, radius, radius);
    painter.save();
    painter.setClipPath(globe);
    painter.setPen(QPen(QColor(255, 255, 255, 110), 1));
    painter.setBrush(Qt::NoBrush);
    for (const qreal half : {7.0, 15.0})
        painter.drawEllipse(centre, half, radius);
    painter.drawLine(QPointF(25, 3), QPointF(25, 47));
    for (const qreal y : {14.0, 25.0, 36.0})
        painter.drawLine(QPointF(3, y), QPointF(47, y));
    painter.restore();

    QPainterPath letter;
    const QFont font = boldFont(32);
    letter.addText(0, 0, font, QStringLiteral("Z"));
    letter.translate(centre - letter.boundingRect().center());
    painter.setPen(QPen(QColor(0x0a, 0x2a, 0x50), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xff, 0xd2, 0x2e));
    painter.drawPath(letter);
    painter.setPen(Qt::NoPen);
    painter.drawPath(letter);
}

} // namespace

QPixmap aboutBanner(qreal devicePixelRatio)
{
    return drawn(kBannerSize, devicePixelRatio, drawBanner);
}

QPixmap portalPicture(qreal devicePixelRatio)
{
    return drawn(kPortalPictureSize, devicePixelRatio, drawPortalEmblem);
}
