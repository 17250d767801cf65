#include "viewer/program/PictureSets.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

// Grey enough to read as "not current" beside the coloured badges, dark
// enough for the number to stand out on it.
const QColor kStaleBadge(0x5e, 0x5e, 0x5e);

void drawBadge(QPainter &painter, const QRect &bounds, const QColor &colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(bounds).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

// The corner a warning's mark takes: a right triangle in the top right
// corner, its legs a little less than half the picture's width.
constexpr qreal kMarkShare = 0.45;
// The badge keeps this far from it.
constexpr qreal kMarkGap = 1.5;

QPolygonF markCorner(const QRectF &bounds, qreal legs)
{
    return QPolygonF({QPointF(bounds.right() - legs, bounds.top()), bounds.topRight(),
                      QPointF(bounds.right(), bounds.top() + legs)});
}

// The mark in its level's colour, edged in a darker shade of it, so that a
// light one reads on a light panel too.
void drawWarningMark(QPainter &painter, const QRectF &bounds, const QColor &colour)
{
    painter.setPen(QPen(colour.darker(180), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(colour);
    painter.drawPolygon(markCorner(bounds.adjusted(0.5, 0.5, -0.5, -0.5), bounds.width() * kMarkShare));
}

// The badge leaves a gap around the mark, so that the mark stands apart from
// a badge of a similar colour.
void clipAroundMark(QPainter &painter, const QRectF &bounds)
{
    QPainterPath badge;
    badge.addRect(bounds);
    QPainterPath corner;
    corner.addPolygon(markCorner(bounds, bounds.width() * kMarkShare + kMarkGap));
    painter.setClipPath(badge.subtracted(corner));
}

QFont numberFont(qreal pixelSize)
{
    QFont font(QStringLiteral("sans-serif"));
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setPixelSize(qRound(pixelSize));
    return font;
}

// Beside a mark, the number takes the largest size at which its strokes,
// centred as they would be without it, or moved down and to the left as far
// as the badge lets them, stay clear of the mark's corner and its gap.
// Returns its font and where its baseline begins.
std::pair<QFont, QPointF> numberBesideMark(const QRectF &bounds, const QString &text)
{
    const qreal corner = bounds.width() * kMarkShare + kMarkGap + 0.5;
    QFont font;
    for (qreal size = bounds.height() - 3; size > 4; size -= 0.5) {
        font = numberFont(size);
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(text) > bounds.width() - 1)
            continue;
        const QRectF strokes = metrics.tightBoundingRect(text);
        qreal left = (bounds.width() - strokes.width()) / 2;
        qreal top = (bounds.height() - strokes.height()) / 2;
        // How far the strokes' top right corner reaches into the mark's.
        qreal overlap = left + strokes.width() - (bounds.width() - corner + top);
        const qreal leftward = qBound(0.0, overlap, left - 0.5);
        left -= leftward;
        overlap -= leftward;
        const qreal downward = qBound(0.0, overlap, bounds.height() - 0.5 - top - strokes.height());
        top += downward;
        overlap -= downward;
        if (overlap <= 0)
            return {font, bounds.topLeft() + QPointF(left - strokes.left(), top - strokes.top())};
    }
    return {font, bounds.bottomLeft()};
}

// A number on a rounded badge, as large as fits: warm for zero and above,
// cold below zero, so the sign reads even where the minus does not fit. A
// stale number sits on grey; its digits keep a tint of the sign. A warning's
// mark takes the top right corner, clear of the number.
void drawTemperature(QPainter &painter, const QRect &bounds, int celsius, Freshness freshness,
                     const std::optional<QColor> &mark = std::nullopt)
{
    const bool stale = freshness == Freshness::Stale;
    painter.save();
    if (mark)
        clipAroundMark(painter, bounds);
    if (stale)
        drawBadge(painter, bounds, kStaleBadge);
    else
        drawBadge(painter, bounds, celsius < 0 ? QColor(0x1f, 0x5f, 0xbf) : QColor(0xc8, 0x3c, 0x1e));
    painter.restore();

    if (stale)
        painter.setPen(celsius < 0 ? QColor(0xd6, 0xe6, 0xff) : QColor(0xff, 0xe2, 0xd6));
    else
        painter.setPen(Qt::white);
    const QString text = QString::number(celsius);
    if (mark) {
        const auto [font, baseline] = numberBesideMark(bounds, text);
        painter.setFont(font);
        painter.drawText(baseline, text);
        drawWarningMark(painter, bounds, *mark);
        return;
    }
    QFont font;
    for (qreal size = bounds.height() - 3; size > 4; size -= 0.5) {
        font = numberFont(size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= bounds.width() - 1)
            break;
    }
    painter.setFont(font);
    painter.drawText(bounds, Qt::AlignCenter, text);
}

// Two bars, drawn rather than typed, so that no font can make them look like a number.
void drawNoReading(QPainter &painter, const QRect &bounds, const std::optional<QColor> &mark)
{
    painter.save();
    if (mark)
        clipAroundMark(painter, bounds);
    drawBadge(painter, bounds, kStaleBadge);
    painter.restore();
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap));
    const qreal y = QRectF(bounds).center().y();
    painter.drawLine(QPointF(bounds.left() + 3, y), QPointF(bounds.left() + 7, y));
    painter.drawLine(QPointF(bounds.right() - 6, y), QPointF(bounds.right() - 2, y));
    if (mark)
        drawWarningMark(painter, bounds, *mark);
}

void drawThermometer(QPainter &painter, const QRect &bounds, int level, const QColor &scale)
{
    const QRectF tube(bounds.center().x() - 4.5, 3, 9, bounds.height() - 22);
    const QRectF bulb(bounds.center().x() - 9, bounds.height() - 22, 18, 18);
    QPainterPath glass;
    glass.addRoundedRect(tube, 4.5, 4.5);
    glass.addEllipse(bulb);
    glass = glass.simplified();

    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.2));
    painter.setBrush(QColor(0xf4, 0xf4, 0xf4));
    painter.drawPath(glass);

    // Level 0 leaves only the bulb; level 8 fills the tube to its top.
    const qreal columnTop = tube.bottom() - (tube.height() - 4) * level / 8.0;
    const QColor mercury(0xd0, 0x20, 0x20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mercury);
    painter.drawEllipse(bulb.adjusted(3, 3, -3, -3));
    if (level > 0)
        painter.drawRoundedRect(QRectF(tube.left() + 2.5, columnTop, tube.width() - 5, tube.bottom() - columnTop + 4),
                                2, 2);

    painter.setPen(QPen(scale, 1));
    for (int mark = 0; mark <= 8; ++mark) {
        const qreal y = tube.bottom() - (tube.height() - 4) * mark / 8.0;
        painter.drawLine(QPointF(tube.right() + 2, y), QPointF(tube.right() + (mark % 2 ? 4 : 7), y));
    }
}

void drawGear(QPainter &painter, const QRectF &r)
{
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 2.2, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = r.center();
    for (int spoke = 0; spoke < 8; ++spoke) {
        QLineF ray = QLineF::fromPolar(6.5, spoke * 45.0).translated(c);
        painter.drawLine(ray);
    }
    painter.setBrush(QColor(0x90, 0x90, 0x90));
    painter.drawEllipse(c, 4.5, 4.5);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(c, 1.8, 1.8);
}

void drawExit(QPainter &painter, const QRectF &r)
{
    painter.setPen(QPen(QColor(0x6b, 0x4a, 0x2a), 1));
    painter.setBrush(QColor(0xa8, 0x78, 0x48));
    painter.drawRect(r.adjusted(2, 1, -6, -1));
    painter.setPen(QPen(QColor(0xc0, 0x10, 0x10), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(7, 8), QPointF(15, 8));
    painter.drawPolyline(QPolygonF({QPointF(12, 5), QPointF(15, 8), QPointF(12, 11)}));
}

void drawBook(QPainter &painter, const QRectF &r)
{
    painter.setPen(QPen(QColor(0x20, 0x40, 0x80), 1));
    painter.setBrush(QColor(0x40, 0x70, 0xc0));
    painter.drawRect(r.adjusted(2, 1, -3, -2));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(r.left() + 4, r.bottom() - 4, r.width() - 7, 2));
    painter.setPen(QPen(QColor(0xf0, 0xd0, 0x40), 1.5));
    painter.drawText(r.adjusted(2, 0, -3, -3), Qt::AlignCenter, QStringLiteral("?"));
}

void drawIndex(QPainter &painter, const QRectF &r)
{
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(r.adjusted(2, 0.5, -2, -0.5));
    painter.setPen(QPen(QColor(0x20, 0x40, 0x80), 1.2));
    for (qreal y = 4; y < r.bottom() - 2; y += 3)
        painter.drawLine(QPointF(5, y), QPointF(r.right() - 4, y));
}

void drawGlobe(QPainter &painter, const QRectF &r)
{
    const QRectF ball = r.adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QColor(0x10, 0x50, 0x30), 1));
    painter.setBrush(QColor(0x40, 0x90, 0xd0));
    painter.drawEllipse(ball);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ball.adjusted(4, 0, -4, 0));
    painter.drawLine(QPointF(ball.left(), ball.center().y()), QPointF(ball.right(), ball.center().y()));
    painter.drawLine(QPointF(ball.center().x(), ball.top()), QPointF(ball.center().x(), ball.bottom()));
}

} // namespace

platform::ImageList makeWarmTrayPictures(Freshness freshness)
{
    return platform::ImageList(QSize(16, 16), 42, [freshness](QPainter &p, const QRect &b, int index) {
        drawTemperature(p, b, index, freshness);
    });
}

platform::ImageList makeFrostTrayPictures(Freshness freshness)
{
    return platform::ImageList(QSize(16, 16), 32, [freshness](QPainter &p, const QRect &b, int index) {
        drawTemperature(p, b, -index, freshness);
    });
}

platform::ImageList makeMenuPictures()
{
    return platform::ImageList(QSize(16, 16), 5, [](QPainter &p, const QRect &b, int index) {
        using Draw = void (*)(QPainter &, const QRectF &);
        static constexpr Draw pictures[] = {drawGear, drawExit, drawBook, drawIndex, drawGlobe};
        pictures[index](p, QRectF(b));
    });
}

platform::ImageList makeThermometerPictures(const QColor &scale)
{
    return platform::ImageList(QSize(33, 81), 9, [scale](QPainter &painter, const QRect &bounds, int level) {
        drawThermometer(painter, bounds, level, scale);
    });
}

QIcon temperatureIcon(int celsius, Freshness freshness, const std::optional<QColor> &mark)
{
    return platform::ImageList(QSize(16, 16), 1,
                               [celsius, freshness, mark](QPainter &p, const QRect &b, int) {
                                   drawTemperature(p, b, celsius, freshness, mark);
                               })
        .icon(0);
}

QIcon noReadingIcon(const std::optional<QColor> &mark)
{
    return platform::ImageList(QSize(16, 16), 1,
                               [mark](QPainter &p, const QRect &b, int) { drawNoReading(p, b, mark); })
        .icon(0);
}

QIcon browseIcon()
{
    return platform::ImageList(QSize(16, 16), 1,
                               [](QPainter &p, const QRect &b, int) {
                                   p.setPen(QPen(QColor(0x80, 0x60, 0x10), 1));
                                   p.setBrush(QColor(0xf0, 0xc8, 0x50));
                                   p.drawRect(QRectF(b).adjusted(1.5, 4.5, -1.5, -2.5));
                                   p.drawRect(QRectF(1.5, 2.5, 6, 2));
                                   p.setPen(Qt::NoPen);
                                   p.setBrush(QColor(0x40, 0x40, 0x40));
                                   for (qreal x : {5.0, 8.0, 11.0})
                                       p.drawEllipse(QPointF(x, 10), 1, 1);
                               })
        .icon(0);
}
