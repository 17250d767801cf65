#include "viewer/PictureSets.h"

#include "tests/support/PictureCompare.h"

#include <QSet>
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

QTEST_MAIN(tst_PictureSets)
#include "tst_picturesets.moc"
