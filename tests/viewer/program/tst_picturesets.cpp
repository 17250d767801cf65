#include "viewer/program/PictureSets.h"
#include "viewer/warnings/LevelColours.h"

#include "tests/support/PictureCompare.h"
#include "tests/support/WidgetTestMain.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <QTest>

namespace {

int redPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.alpha() > 128 && c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    }
    return count;
}

double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The badge's colour (the commonest opaque one) and how many pixels stand out
// from it as clearly as text must.
struct Badge
{
    QColor colour;
    int legiblePixels = 0;
};

Badge badgeOf(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 255)
                ++counts[image.pixel(x, y)];
        }
    }
    Badge badge;
    badge.colour = QColor(std::max_element(counts.cbegin(), counts.cend()).key());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (contrast(QColor(it.key()), badge.colour) >= 4.5)
            badge.legiblePixels += it.value();
    }
    return badge;
}

// Opaque pixels within the top right corner that a warning's mark and its
// gap take (their legs 0.45 and 1.5 sixteenths of the width), drawn with a
// mark that cannot be seen: the number's strokes the mark would cover.
QList<QPoint> markCorner(const QImage &image)
{
    const int legs = int(image.width() * (0.45 + 1.0 / 16));
    QList<QPoint> corner;
    for (int y = 0; y < legs; ++y) {
        for (int x = image.width() - legs + y; x < image.width(); ++x)
            corner.append(QPoint(x, y));
    }
    return corner;
}

int strokesUnderMark(const QImage &image)
{
    const QList<QPoint> corner = markCorner(image);
    return int(std::count_if(corner.cbegin(), corner.cend(),
                             [&image](const QPoint &at) { return qAlpha(image.pixel(at)) >= 128; }));
}

// What is left of the picture beside the mark.
QImage besideMark(QImage image)
{
    for (const QPoint &at : markCorner(image))
        image.setPixel(at, 0);
    return image;
}

} // namespace

class tst_PictureSets : public QObject
{
    Q_OBJECT
private slots:
    void countsAndSizes_data();
    void countsAndSizes();
    void everyTrayPictureIsDistinct();
    void trayPicturesAreSharpOnDenseScreens();
    void thermometerColumnRises();
    void temperaturesBeyondTheSetsAreDrawnToo();
    void stalePicturesAreGreyAndLegible_data();
    void stalePicturesAreGreyAndLegible();
    void noReadingIsNoNumber();
    void warningMarkKeepsTheNumberLegible_data();
    void warningMarkKeepsTheNumberLegible();
};

void tst_PictureSets::countsAndSizes_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("size");
    QTest::newRow("tray, 0 to 41") << 1 << 42 << QSize(16, 16);
    QTest::newRow("tray, below zero") << 2 << 32 << QSize(16, 16);
    QTest::newRow("menu") << 3 << 5 << QSize(16, 16);
    QTest::newRow("thermometer") << 4 << 9 << QSize(33, 81);
}

void tst_PictureSets::countsAndSizes()
{
    QFETCH(int, list);
    QFETCH(int, count);
    QFETCH(QSize, size);
    const platform::ImageList lists[] = {makeWarmTrayPictures(), makeFrostTrayPictures(), makeMenuPictures(), makeThermometerPictures()};
    const platform::ImageList &images = lists[list - 1];
    QCOMPARE(images.count(), count);
    QCOMPARE(images.size(), size);
    for (int i = 0; i < count; ++i) {
        const QImage picture = pixelsOf(images.pixmap(i));
        QCOMPARE(picture.size(), size);
        QVERIFY2(picture != QImage(size, picture.format()), qPrintable(QString::number(i)));
    }
}

void tst_PictureSets::everyTrayPictureIsDistinct()
{
    QSet<QByteArray> seen;
    const auto add = [&seen](const QImage &image) {
        seen.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
    };
    for (int i = 0; i < 42; ++i)
        add(pixelsOf(makeWarmTrayPictures().pixmap(i)));
    for (int i = 1; i < 32; ++i)
        add(pixelsOf(makeFrostTrayPictures().pixmap(i)));
    QCOMPARE(seen.size(), 42 + 31);
}

void tst_PictureSets::trayPicturesAreSharpOnDenseScreens()
{
    const QPixmap dense = makeWarmTrayPictures().pixmap(23, 2.0);
    QCOMPARE(dense.size(), QSize(32, 32));
    const QImage scaled = pixelsOf(makeWarmTrayPictures().pixmap(23)).scaled(32, 32);
    QVERIFY(pixelsOf(dense) != scaled);
}

void tst_PictureSets::thermometerColumnRises()
{
    const platform::ImageList thermometer = makeThermometerPictures();
    int previous = -1;
    for (int level = 0; level < 9; ++level) {
        const int red = redPixels(pixelsOf(thermometer.pixmap(level)));
        QVERIFY2(red > previous, qPrintable(QStringLiteral("level %1").arg(level)));
        previous = red;
    }
}

void tst_PictureSets::temperaturesBeyondTheSetsAreDrawnToo()
{
    const QImage hot = pixelsOf(temperatureIcon(42));
    QCOMPARE(hot.size(), QSize(16, 16));
    QVERIFY(hot != pixelsOf(temperatureIcon(43)));
    QVERIFY(hot != pixelsOf(makeWarmTrayPictures().icon(41)));
    QCOMPARE(pixelsOf(temperatureIcon(5)), pixelsOf(makeWarmTrayPictures().icon(5)));
    QCOMPARE(pixelsOf(temperatureIcon(-5)), pixelsOf(makeFrostTrayPictures().icon(5)));
}

void tst_PictureSets::stalePicturesAreGreyAndLegible_data()
{
    QTest::addColumn<qreal>("density");
    QTest::newRow("16 px") << 1.0;
    QTest::newRow("2x") << 2.0;
}

void tst_PictureSets::stalePicturesAreGreyAndLegible()
{
    QFETCH(qreal, density);
    const auto check = [density](const platform::ImageList &current, const platform::ImageList &stale, int index) {
        const QImage picture = pixelsOf(stale.pixmap(index, density));
        const QString name = QString::number(index);
        QVERIFY2(picture != pixelsOf(current.pixmap(index, density)), qPrintable(name));
        const Badge badge = badgeOf(picture);
        QVERIFY2(badge.colour.hslSaturation() < 20, qPrintable(name));
        // The digits: a stroke or more of clearly lighter pixels.
        QVERIFY2(badge.legiblePixels >= 12 * density * density, qPrintable(name));
    };
    for (int i = 0; i < 42; ++i)
        check(makeWarmTrayPictures(), makeWarmTrayPictures(Freshness::Stale), i);
    for (int i = 1; i < 32; ++i)
        check(makeFrostTrayPictures(), makeFrostTrayPictures(Freshness::Stale), i);
    QCOMPARE(pixelsOf(temperatureIcon(-40, Freshness::Stale)).size(), QSize(16, 16));
    QVERIFY(pixelsOf(temperatureIcon(-40, Freshness::Stale)) != pixelsOf(temperatureIcon(-40)));
}

// Before any record the tray must not show a number, least of all 0.
void tst_PictureSets::noReadingIsNoNumber()
{
    const QImage none = pixelsOf(noReadingIcon());
    for (int i = 0; i < 42; ++i) {
        QVERIFY(none != pixelsOf(makeWarmTrayPictures().icon(i)));
        QVERIFY(none != pixelsOf(makeWarmTrayPictures(Freshness::Stale).icon(i)));
    }
    const Badge badge = badgeOf(none);
    QVERIFY(badge.colour.hslSaturation() < 20);
    QVERIFY(badge.legiblePixels >= 12);
    QCOMPARE(pixelsOf(noReadingIcon(), QSize(32, 32)).size(), QSize(32, 32));
}

void tst_PictureSets::warningMarkKeepsTheNumberLegible_data()
{
    QTest::addColumn<core::warnings::WarningLevel>("level");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<Freshness>("freshness");
    using core::warnings::WarningLevel;
    QTest::newRow("yellow, 16 px") << WarningLevel::Yellow << 16 << Freshness::Current;
    QTest::newRow("orange, 22 px") << WarningLevel::Orange << 22 << Freshness::Current;
    QTest::newRow("red, 32 px") << WarningLevel::Red << 32 << Freshness::Current;
    QTest::newRow("red, 64 px") << WarningLevel::Red << 64 << Freshness::Current;
    QTest::newRow("orange on a stale number, 48 px") << WarningLevel::Orange << 48 << Freshness::Stale;
}

// The mark's colour fills its corner. The number beside it is drawn clear of
// it, still large, on a warm, a cold and a stale badge alike.
void tst_PictureSets::warningMarkKeepsTheNumberLegible()
{
    QFETCH(core::warnings::WarningLevel, level);
    QFETCH(int, pixels);
    QFETCH(Freshness, freshness);
    const QSize size(pixels, pixels);
    const QColor colour = levelColour(level);
    for (const int celsius : {-31, -5, 0, 7, 23, 41}) {
        const QString name = QString::number(celsius);
        const QImage plain = pixelsOf(temperatureIcon(celsius, freshness), size);
        const QImage marked = pixelsOf(temperatureIcon(celsius, freshness, colour), size);
        QCOMPARE(marked.size(), size);
        // Inside the corner, clear of its edge.
        const QColor corner = marked.pixelColor(pixels - 1 - pixels / 8, pixels / 8);
        QVERIFY2(coloursNear(corner, colour, 8), qPrintable(name + u' ' + corner.name()));
        QCOMPARE(badgeOf(marked).colour, badgeOf(plain).colour);

        const QImage unseenMark = pixelsOf(temperatureIcon(celsius, freshness, QColor(Qt::transparent)), size);
        QVERIFY2(strokesUnderMark(unseenMark) == 0, qPrintable(name));
        // Smaller only as far as the corner takes its room: the widest numbers lose about a fifth of their height.
        const int plainStrokes = badgeOf(plain).legiblePixels;
        const int markedStrokes = badgeOf(besideMark(marked)).legiblePixels;
        QVERIFY2(markedStrokes >= plainStrokes * 2 / 3,
                 qPrintable(name + QStringLiteral(": %1 of %2").arg(markedStrokes).arg(plainStrokes)));
    }
}

WIDGET_TEST_MAIN(tst_PictureSets)
#include "tst_picturesets.moc"
