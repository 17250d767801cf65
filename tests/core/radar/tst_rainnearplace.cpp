#include "core/radar/RainNearPlace.h"

#include <QTest>
#include <cmath>
#include <numbers>
#include <vector>

using namespace core::radar;

namespace {

constexpr double kKilometresPerDegree = 111.195;
const GeoPoint kPraha{50.0875, 14.4213};

// A composite-sized picture, see-through but for the echoes painted on it.
class MadeImage
{
public:
    MadeImage(int width = 680, int height = 460) : m_width(width), m_height(height), m_bytes(std::size_t(width * height) * 4, 0) {}

    // An opaque pixel of the colour where the point lies, `north` and `east` kilometres from the place.
    void paint(GeoPoint place, double north, double east, std::array<std::uint8_t, 4> colour)
    {
        const GeoPoint point{place.latitude + north / kKilometresPerDegree,
                             place.longitude + east / (kKilometresPerDegree * std::cos(place.latitude * std::numbers::pi / 180))};
        const PixelPoint pixel = RadarGeometry::composite().pixelOf(point);
        const std::size_t at = (std::size_t(pixel.y) * std::size_t(m_width) + std::size_t(pixel.x)) * 4;
        std::copy(colour.begin(), colour.end(), m_bytes.begin() + std::ptrdiff_t(at));
    }

    RgbaImage image() const { return {m_width, m_height, m_bytes}; }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_bytes;
};

struct Echo
{
    double north;
    double east;
    std::array<std::uint8_t, 4> colour;
};

const std::array<std::uint8_t, 4> kModerate{0, 188, 0, 255};
const std::array<std::uint8_t, 4> kWeakest{56, 0, 112, 255};

} // namespace

Q_DECLARE_METATYPE(GeoPoint)
Q_DECLARE_METATYPE(std::vector<Echo>)

class tst_RainNearPlace : public QObject
{
    Q_OBJECT

private slots:
    void echoesAroundAPlace_data();
    void echoesAroundAPlace();
    void pictureOfAnotherSize();
    void distanceOfTheNearestEcho();
};

void tst_RainNearPlace::echoesAroundAPlace_data()
{
    QTest::addColumn<GeoPoint>("place");
    QTest::addColumn<std::vector<Echo>>("echoes");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("rain");

    const int within10 = int(RainNearby::Within10Km);
    const int within30 = int(RainNearby::Within30Km);
    const int dry = int(RainNearby::Dry);
    const int unknown = int(RainNearby::Unknown);
    QTest::newRow("dry") << kPraha << std::vector<Echo>{} << "" << dry;
    QTest::newRow("8 km north") << kPraha << std::vector<Echo>{{8, 0, kModerate}} << "Radar: srážky do 10 km"
                                << within10;
    QTest::newRow("8 km west") << kPraha << std::vector<Echo>{{0, -8, kModerate}} << "Radar: srážky do 10 km"
                               << within10;
    QTest::newRow("the weakest colour counts") << kPraha << std::vector<Echo>{{-5, 3, kWeakest}}
                                               << "Radar: srážky do 10 km" << within10;
    QTest::newRow("12 km east") << kPraha << std::vector<Echo>{{0, 12, kModerate}} << "Radar: srážky do 30 km"
                                << within30;
    QTest::newRow("28 km south") << kPraha << std::vector<Echo>{{-28, 0, kModerate}} << "Radar: srážky do 30 km"
                                 << within30;
    QTest::newRow("the nearest decides") << kPraha << std::vector<Echo>{{20, 20, kModerate}, {-4, -6, kModerate}}
                                         << "Radar: srážky do 10 km" << within10;
    QTest::newRow("33 km south is beyond") << kPraha << std::vector<Echo>{{-33, 0, kModerate}} << "" << dry;
    QTest::newRow("a colour off the scale is no echo")
        << kPraha << std::vector<Echo>{{2, 2, {128, 128, 128, 255}}} << "" << dry;
    QTest::newRow("a see-through echo is none") << kPraha << std::vector<Echo>{{2, 2, {0, 188, 0, 0}}} << ""
                                                << dry;
    // Liberec lies near the border, its 30 km inside the data; north of it they reach past the data's edge.
    QTest::newRow("near the border, no echo") << GeoPoint{50.7671, 15.0562} << std::vector<Echo>{} << "" << dry;
    QTest::newRow("past the data's edge, no echo") << GeoPoint{51.30, 15.0} << std::vector<Echo>{} << "" << unknown;
    QTest::newRow("past the data's edge, an echo near")
        << GeoPoint{51.30, 15.0} << std::vector<Echo>{{-5, 0, kModerate}} << "Radar: srážky do 10 km" << within10;
    QTest::newRow("outside the data") << GeoPoint{48.21, 16.37} << std::vector<Echo>{} << "" << unknown;
    // The colour scale sits east of the data: its colours are no rain.
    QTest::newRow("in the colour scale's band")
        << GeoPoint{50.0, 19.40} << std::vector<Echo>{{0, 20, kModerate}} << "" << unknown;
}

void tst_RainNearPlace::echoesAroundAPlace()
{
    QFETCH(GeoPoint, place);
    QFETCH(std::vector<Echo>, echoes);
    QFETCH(QString, line);
    QFETCH(int, rain);

    MadeImage made;
    for (const Echo &echo : echoes)
        made.paint(place, echo.north, echo.east, echo.colour);
    const RainNearby found = rainNear(made.image(), RadarGeometry::composite(), place);
    QCOMPARE(int(found), rain);
    QCOMPARE(QString::fromStdString(rainNearLine(found)), line);
}

void tst_RainNearPlace::pictureOfAnotherSize()
{
    MadeImage made(600, 400);
    made.paint(kPraha, 1, 1, kModerate);
    QCOMPARE(rainNear(made.image(), RadarGeometry::composite(), kPraha), RainNearby::Unknown);
    const std::vector<std::uint8_t> short_(100, 0);
    QCOMPARE(rainNear({680, 460, short_}, RadarGeometry::composite(), kPraha), RainNearby::Unknown);
}

void tst_RainNearPlace::distanceOfTheNearestEcho()
{
    MadeImage made;
    made.paint(kPraha, 0, 17, kModerate);
    const auto nearest = nearestEchoKilometres(made.image(), RadarGeometry::composite(), kPraha, 30);
    QVERIFY(nearest);
    // The pixel's centre lies within half a pixel's diagonal of the painted point.
    QVERIFY2(std::abs(*nearest - 17) < 0.75, qPrintable(QString::number(*nearest)));
    QVERIFY(!nearestEchoKilometres(made.image(), RadarGeometry::composite(), kPraha, 15));
}

QTEST_APPLESS_MAIN(tst_RainNearPlace)
#include "tst_rainnearplace.moc"
