#include "core/radar/RadarColours.h"

#include <QTest>

using namespace core::radar;

namespace {

QString word(RainClass rain)
{
    const std::string_view text = legendWord(rain);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

class tst_RadarColours : public QObject
{
    Q_OBJECT

private slots:
    void everyColourOfTheScale_data();
    void everyColourOfTheScale();
    void otherColoursAreNoEcho_data();
    void otherColoursAreNoEcho();
    void legendNamesEveryClass();
};

// The scale as the service's pictures draw it, from the darkest violet to white.
void tst_RadarColours::everyColourOfTheScale_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("dbz");
    QTest::addColumn<QString>("rain");

    QTest::newRow("dark violet") << 56 << 0 << 112 << 4 << "slabé srážky";
    QTest::newRow("violet") << 48 << 0 << 168 << 8 << "slabé srážky";
    QTest::newRow("blue") << 0 << 0 << 252 << 12 << "slabé srážky";
    QTest::newRow("steel blue") << 0 << 108 << 192 << 16 << "slabé srážky";
    QTest::newRow("dark green") << 0 << 160 << 0 << 20 << "slabé srážky";
    QTest::newRow("green") << 0 << 188 << 0 << 24 << "mírné srážky";
    QTest::newRow("light green") << 52 << 216 << 0 << 28 << "mírné srážky";
    QTest::newRow("yellow-green") << 156 << 220 << 0 << 32 << "mírné srážky";
    QTest::newRow("yellow") << 224 << 220 << 0 << 36 << "silné srážky";
    QTest::newRow("amber") << 252 << 176 << 0 << 40 << "silné srážky";
    QTest::newRow("orange") << 252 << 132 << 0 << 44 << "silné srážky";
    QTest::newRow("dark orange") << 252 << 88 << 0 << 48 << "přívalový déšť";
    QTest::newRow("red") << 252 << 0 << 0 << 52 << "přívalový déšť";
    QTest::newRow("dark red") << 160 << 0 << 0 << 56 << "kroupy";
    QTest::newRow("white") << 252 << 252 << 252 << 60 << "kroupy";
}

void tst_RadarColours::everyColourOfTheScale()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(int, dbz);
    QFETCH(QString, rain);

    const auto found = dbzOfPixel(std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue), 255);
    QVERIFY(found);
    QCOMPARE(*found, dbz);
    QCOMPARE(word(rainClassOf(*found)), rain);
    // The same colour seen through is not the picture's data.
    QVERIFY(!dbzOfPixel(std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue), 0));
    QVERIFY(!dbzOfPixel(std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue), 128));
}

void tst_RadarColours::otherColoursAreNoEcho_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");

    QTest::newRow("black") << 0 << 0 << 0;
    QTest::newRow("pure white") << 255 << 255 << 255;
    QTest::newRow("grey where no radar sees") << 128 << 128 << 128;
    QTest::newRow("a step off the scale's blue") << 1 << 1 << 246;
    QTest::newRow("a step off the scale's red") << 252 << 1 << 0;
}

void tst_RadarColours::otherColoursAreNoEcho()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);

    QVERIFY(!dbzOfPixel(std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue), 255));
}

void tst_RadarColours::legendNamesEveryClass()
{
    QStringList words;
    for (const RainClass rain : kRainClasses)
        words << word(rain);
    QCOMPARE(words, (QStringList{"slabé srážky", "mírné srážky", "silné srážky", "přívalový déšť", "kroupy"}));
    // Each class has a colour of the scale, and the scale rises through them in order.
    QList<RainClass> classes;
    for (const ScaleColour &colour : radarScale()) {
        if (classes.isEmpty() || classes.back() != rainClassOf(colour.dbz))
            classes << rainClassOf(colour.dbz);
    }
    QCOMPARE(classes, QList<RainClass>(kRainClasses.begin(), kRainClasses.end()));
}

QTEST_APPLESS_MAIN(tst_RadarColours)
#include "tst_radarcolours.moc"
