#include "tools/demo-station/Webcam.h"

#include "tools/demo-station/Wording.h"

#include <QBuffer>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace {

QColor mix(const QColor &from, const QColor &to, double amount)
{
    const double a = qBound(0.0, amount, 1.0);
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * a),
                            float(from.greenF() + (to.greenF() - from.greenF()) * a),
                            float(from.blueF() + (to.blueF() - from.blueF()) * a));
}

QFont sansFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// 1 at noon, 0 around six, below zero at night; good enough for a sky colour.
double sunHeight(const QTime &time)
{
    const double hour = time.msecsSinceStartOfDay() / 3600000.0;
    return std::cos(2 * M_PI * (hour - 12.5) / 24);
}

void drawSky(QPainter &painter, double light, double cover)
{
    const double day = qBound(0.0, (light + 0.25) / 1.25, 1.0);
    const double dusk = qMax(0.0, 1 - std::abs(light) / 0.3);
    QColor top = mix(QColor(10, 14, 40), QColor(52, 120, 210), day);
    QColor horizon = mix(QColor(30, 38, 80), QColor(170, 210, 245), day);
    horizon = mix(horizon, QColor(240, 150, 90), dusk * 0.7);
    const QColor grey = mix(QColor(40, 42, 48), QColor(170, 174, 180), day);
    top = mix(top, grey, cover * 0.8);
    horizon = mix(horizon, grey, cover * 0.6);

    QLinearGradient gradient(0, 0, 0, 170);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, horizon);
    painter.fillRect(0, 0, kWebcamWidth, 170, gradient);
}

void drawSunOrMoon(QPainter &painter, const QTime &time, double cover)
{
    const double hour = time.msecsSinceStartOfDay() / 3600000.0;
    // The sun crosses the picture from six to six, the moon the other half of the day.
    const bool sun = hour >= 6 && hour < 18;
    const double along = std::fmod(hour + 6, 12) / 12;
    const QPointF centre(20 + along * (kWebcamWidth - 40), 140 - std::sin(along * M_PI) * 110);
    QColor colour = sun ? QColor(255, 236, 150) : QColor(235, 235, 220);
    colour.setAlphaF(float(1 - cover * 0.85));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const double radius = sun ? 13 : 9;
    painter.drawEllipse(centre, radius, radius);
}

void drawClouds(QPainter &painter, const QDateTime &local, double light, double cover)
{
    const int count = int(std::lround(cover * 8));
    const double day = qBound(0.0, (light + 0.25) / 1.25, 1.0);
    QColor colour = mix(QColor(70, 72, 82), QColor(245, 245, 248), day);
    colour = mix(colour, QColor(120, 124, 132), cover * 0.5);
    colour.setAlphaF(0.9f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // They drift with the wind, a few pixels a second.
    const qint64 second = local.toSecsSinceEpoch();
    for (int i = 0; i < count; ++i) {
        const int span = kWebcamWidth + 120;
        const double x = std::fmod(double(i * 97 + second * (2 + i % 3)), double(span)) - 60;
        const double y = 18 + (i * 37) % 90;
        const double w = 50 + (i * 23) % 40;
        painter.drawEllipse(QRectF(x, y, w, w * 0.4));
        painter.drawEllipse(QRectF(x + w * 0.25, y - w * 0.18, w * 0.55, w * 0.45));
    }
}

void drawLandscape(QPainter &painter, double light)
{
    const double day = qBound(0.0, (light + 0.2) / 1.2, 1.0);
    painter.setPen(Qt::NoPen);

    QPainterPath far;
    far.moveTo(0, 160);
    far.cubicTo(60, 128, 110, 150, 170, 138);
    far.cubicTo(230, 126, 280, 150, kWebcamWidth, 136);
    far.lineTo(kWebcamWidth, 240);
    far.lineTo(0, 240);
    painter.setBrush(mix(QColor(22, 30, 46), QColor(95, 130, 150), day));
    painter.drawPath(far);

    // The estate's blocks of flats, lit windows at night.
    const QColor wall = mix(QColor(40, 40, 50), QColor(215, 210, 196), day);
    const QColor window = light < 0.1 ? QColor(255, 214, 120) : mix(QColor(60, 70, 90), QColor(120, 150, 175), day);
    const int blocks[][3] = {{40, 118, 34}, {88, 128, 40}, {200, 112, 30}, {240, 124, 46}};
    for (const auto &block : blocks) {
        const QRect walls(block[0], block[1], block[2], 175 - block[1]);
        painter.setBrush(wall);
        painter.drawRect(walls);
        for (int y = walls.top() + 5; y < walls.bottom() - 6; y += 9) {
            for (int x = walls.left() + 4; x < walls.right() - 4; x += 8) {
                const bool lit = light >= 0.1 || ((x * 7 + y * 13) % 5) < 2;
                painter.fillRect(x, y, 4, 5, lit ? window : wall.darker(130));
            }
        }
    }

    QPainterPath near;
    near.moveTo(0, 182);
    near.cubicTo(90, 162, 180, 190, kWebcamWidth, 170);
    near.lineTo(kWebcamWidth, 240);
    near.lineTo(0, 240);
    painter.setBrush(mix(QColor(14, 30, 18), QColor(78, 140, 64), day));
    painter.drawPath(near);

    // A spruce in front.
    painter.setBrush(mix(QColor(8, 20, 12), QColor(34, 90, 44), day));
    QPolygonF spruce;
    spruce << QPointF(290, 120) << QPointF(306, 190) << QPointF(274, 190);
    painter.drawPolygon(spruce);
}

void drawFog(QPainter &painter, double light)
{
    const double day = qBound(0.0, (light + 0.25) / 1.25, 1.0);
    QColor fog = mix(QColor(90, 92, 100), QColor(225, 228, 232), day);
    fog.setAlphaF(0.65f);
    painter.fillRect(0, 0, kWebcamWidth, kWebcamHeight, fog);
}

void drawCaption(QPainter &painter, const Station &station, const Reading &reading, const QDateTime &local)
{
    painter.setFont(sansFont(11, true));
    const QString caption = station.name + QStringLiteral("  %1 °C").arg(reading.temperature);
    painter.setPen(QColor(0, 0, 0, 150));
    painter.drawText(QPoint(7, 15), caption);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(6, 14), caption);

    const QString time = local.time().toString(QStringLiteral("HH:mm:ss"));
    const QFont big = sansFont(30, true);
    painter.setFont(big);
    const QRect box = QFontMetrics(big).boundingRect(time).adjusted(-6, -2, 6, 2);
    const QRect placed = box.translated(kWebcamWidth - 6 - box.right(), kWebcamHeight - 6 - box.bottom());
    painter.fillRect(placed, QColor(0, 0, 0, 140));
    painter.setPen(Qt::white);
    painter.drawText(placed, Qt::AlignCenter, time);

    painter.setFont(sansFont(10, false));
    const QDate date = local.date();
    painter.drawText(QPoint(6, kWebcamHeight - 8),
                     QStringLiteral("%1. %2. %3").arg(date.day()).arg(date.month()).arg(date.year()));
}

} // namespace

QImage webcamPicture(const Station &station, const Reading &reading, const QDateTime &local)
{
    QImage picture(kWebcamWidth, kWebcamHeight, QImage::Format_RGB32);
    const double light = sunHeight(local.time());
    const qsizetype step = cloudinessWords().indexOf(reading.cloudiness);
    const double cover = qBound(0.0, double(step) / 4, 1.0);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSky(painter, light, cover);
    drawSunOrMoon(painter, local.time(), cover);
    drawClouds(painter, local, light, cover);
    drawLandscape(painter, light);
    if (reading.cloudiness == u"mlha")
        drawFog(painter, light);
    drawCaption(painter, station, reading, local);
    return picture;
}

QByteArray webcamPng(const Station &station, const Reading &reading, const QDateTime &local)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    webcamPicture(station, reading, local).save(&buffer, "PNG");
    return bytes;
}
