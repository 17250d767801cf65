#include "core/radar/RadarGeometry.h"

#include <QTest>

using core::radar::GeoPoint;
using core::radar::kilometresBetween;
using core::radar::PixelPoint;
using core::radar::RadarGeometry;

namespace {

QString pixelText(PixelPoint pixel)
{
    return QString::number(pixel.x, 'f', 2) + u' ' + QString::number(pixel.y, 'f', 2);
}

QString pointText(GeoPoint point)
{
    return QString::number(point.latitude, 'f', 4) + u' ' + QString::number(point.longitude, 'f', 4);
}

} // namespace

// The composite's corners and Praha, both ways. The pixels of Praha were
// worked out apart from this code, from the bounds and the Mercator formula.
class tst_RadarGeometry : public QObject
{
    Q_OBJECT

private slots:
    void pixelsAndPlaces_data();
    void pixelsAndPlaces();
    void dataAreaLeavesOutTitleAndScale();
    void pixelsAreAKilometre();
    void distances();
};

void tst_RadarGeometry::pixelsAndPlaces_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("pixel");

    QTest::newRow("north-west corner") << 52.167 << 11.267 << "0.00 0.00";
    QTest::newRow("north-east corner") << 52.167 << 20.770 << "680.00 0.00";
    QTest::newRow("south-west corner") << 48.047 << 11.267 << "0.00 460.00";
    QTest::newRow("south-east corner") << 48.047 << 20.770 << "680.00 460.00";
    QTest::newRow("the data's north-east corner") << 51.458 << 19.624 << "598.00 82.05";
    QTest::newRow("Praha") << 50.0875 << 14.4213 << "225.71 237.12";
    QTest::newRow("Ostrava") << 49.8347 << 18.2820 << "501.97 265.24";
}

void tst_RadarGeometry::pixelsAndPlaces()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, pixel);

    const RadarGeometry composite = RadarGeometry::composite();
    const PixelPoint found = composite.pixelOf({latitude, longitude});
    QCOMPARE(pixelText(found), pixel);
    QCOMPARE(pointText(composite.pointOf(found)), pointText({latitude, longitude}));
}

void tst_RadarGeometry::dataAreaLeavesOutTitleAndScale()
{
    const RadarGeometry composite = RadarGeometry::composite();
    QCOMPARE(composite.width(), 680);
    QCOMPARE(composite.height(), 460);
    // The 598 × 378 kilometre grid of the national composite, in the lower left.
    const auto data = composite.dataPixels();
    QCOMPARE(data.left, 0);
    QCOMPARE(data.top, 82);
    QCOMPARE(data.right, 598);
    QCOMPARE(data.bottom, 460);
    QVERIFY(data.contains(0, 459));
    QVERIFY(data.contains(597, 82));
    QVERIFY(!data.contains(598, 300)); // the colour scale
    QVERIFY(!data.contains(300, 81)); // the title
    QCOMPARE(pointText(composite.centreOf(0, 459)), pointText(composite.pointOf({0.5, 459.5})));
}

void tst_RadarGeometry::pixelsAreAKilometre()
{
    const RadarGeometry composite = RadarGeometry::composite();
    const PixelPoint praha = composite.pixelOf({50.0875, 14.4213});
    const GeoPoint here = composite.pointOf(praha);
    const GeoPoint east = composite.pointOf({praha.x + 1, praha.y});
    const GeoPoint south = composite.pointOf({praha.x, praha.y + 1});
    QCOMPARE(QString::number(kilometresBetween(here, east), 'f', 3), "0.997");
    QCOMPARE(QString::number(kilometresBetween(here, south), 'f', 3), "0.997");
}

void tst_RadarGeometry::distances()
{
    const GeoPoint praha{50.0875, 14.4213};
    QCOMPARE(QString::number(kilometresBetween(praha, {49.1951, 16.6068}), 'f', 1), "186.0");
    QCOMPARE(QString::number(kilometresBetween(praha, {49.8347, 18.2820}), 'f', 1), "277.6");
    QCOMPARE(kilometresBetween(praha, praha), 0.0);
}

QTEST_APPLESS_MAIN(tst_RadarGeometry)
#include "tst_radargeometry.moc"
