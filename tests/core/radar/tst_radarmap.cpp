#include "core/radar/MapData.h"
#include "core/radar/RadarGeometry.h"

#include <QFile>
#include <QTest>
#include <cmath>

using namespace core::radar;

namespace {

QByteArray shipped(std::string_view name)
{
    QFile file(QStringLiteral(SHIPPED_DATA_DIR "/") + QString::fromLatin1(name.data(), qsizetype(name.size())));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the shipped %s is missing", name.data());
    return file.readAll();
}

// Even-odd rule on the line as drawn flat, in degrees.
bool inside(const std::vector<GeoPoint> &border, GeoPoint point)
{
    bool in = false;
    for (std::size_t i = 0, j = border.size() - 1; i < border.size(); j = i++) {
        const GeoPoint &a = border[i];
        const GeoPoint &b = border[j];
        if ((a.latitude > point.latitude) != (b.latitude > point.latitude)
            && point.longitude
                < (b.longitude - a.longitude) * (point.latitude - a.latitude) / (b.latitude - a.latitude) + a.longitude)
            in = !in;
    }
    return in;
}

} // namespace

class tst_RadarMap : public QObject
{
    Q_OBJECT

private slots:
    void shippedBorderFitsTheRadar();
    void shippedCapitalsLieInside();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
};

void tst_RadarMap::shippedBorderFitsTheRadar()
{
    const auto border = readBorder(shipped(kBorderFile).toStdString());
    QVERIFY(border);
    QVERIFY(border->size() > 100);
    QCOMPARE(border->front().latitude, border->back().latitude);
    QCOMPARE(border->front().longitude, border->back().longitude);
    // The country's extremes, as atlases give them, within 0.05° (a few kilometres):
    // 12.09 to 18.86 east, 48.55 to 51.06 north.
    double west = 180, east = -180, south = 90, north = -90;
    for (const GeoPoint &point : *border) {
        QVERIFY(RadarGeometry::composite().data().contains(point));
        west = std::min(west, point.longitude);
        east = std::max(east, point.longitude);
        south = std::min(south, point.latitude);
        north = std::max(north, point.latitude);
    }
    QVERIFY2(std::abs(west - 12.09) < 0.05, qPrintable(QString::number(west)));
    QVERIFY2(std::abs(east - 18.86) < 0.05, qPrintable(QString::number(east)));
    QVERIFY2(std::abs(south - 48.55) < 0.05, qPrintable(QString::number(south)));
    QVERIFY2(std::abs(north - 51.06) < 0.05, qPrintable(QString::number(north)));
}

void tst_RadarMap::shippedCapitalsLieInside()
{
    const auto border = readBorder(shipped(kBorderFile).toStdString());
    const auto capitals = readPlaces(shipped(kCapitalsFile).toStdString());
    QVERIFY(border && capitals);
    QStringList names;
    for (const MapPlace &capital : *capitals) {
        names << QString::fromStdString(capital.name);
        QVERIFY2(inside(*border, capital.point), capital.name.c_str());
    }
    // The fourteen regions have thirteen seats: Praha is the seat of two.
    QCOMPARE(names.size(), 13);
    QCOMPARE(names.removeDuplicates(), 0);
    QVERIFY(names.contains("České Budějovice"));
    QVERIFY(names.contains("Ústí nad Labem"));
    QVERIFY(!inside(*border, {48.21, 16.37})); // Vídeň
    QVERIFY(!inside(*border, {51.05, 13.74})); // Drážďany
}

void tst_RadarMap::damagedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("border");
    QTest::addColumn<QByteArray>("places");

    QTest::newRow("a decimal comma") << QByteArray("50,1;14,4\n") << QByteArray("Praha;50,08;14,42\n");
    QTest::newRow("a field short") << QByteArray("50.1\n") << QByteArray("Praha;50.08\n");
    QTest::newRow("a field more") << QByteArray("50.1;14.4;0\n") << QByteArray("Praha;50.08;14.42;CZ\n");
    QTest::newRow("past the pole") << QByteArray("90.5;14.4\n") << QByteArray("Praha;91;14.42\n");
    QTest::newRow("words for numbers") << QByteArray("north;east\n") << QByteArray("Praha;nan;inf\n");
    QTest::newRow("no name") << QByteArray("50.1;14.4\n50.1;x\n") << QByteArray(";50.08;14.42\n");
}

void tst_RadarMap::damagedFilesAreRefused()
{
    QFETCH(QByteArray, border);
    QFETCH(QByteArray, places);

    QVERIFY(!readBorder(border.toStdString()));
    QVERIFY(!readPlaces(places.toStdString()));
    // Comments, blank lines and Windows line ends are no damage.
    QVERIFY(readBorder("# hranice\n\n50.1;14.4\r\n50.2;14.5\n")->size() == 2);
}

QTEST_APPLESS_MAIN(tst_RadarMap)
#include "tst_radarmap.moc"
