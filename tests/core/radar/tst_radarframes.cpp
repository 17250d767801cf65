#include "core/radar/RadarFrames.h"

#include "../UtcMoments.h"

#include <QTest>

using namespace core::radar;

class tst_RadarFrames : public QObject
{
    Q_OBJECT

private slots:
    void newestExpected_data();
    void newestExpected();
    void lookingEarlierAfterAMiss();
    void theLastHour();
    void whatMayShowAsNow_data();
    void whatMayShowAsNow();
    void timeInTheName_data();
    void timeInTheName();
    void addressOfAFrame();
};

void tst_RadarFrames::newestExpected_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("frame");

    QTest::newRow("between fives") << "2024-07-05 14:37:10" << "2024-07-05 14:30";
    QTest::newRow("just as a picture is taken") << "2024-07-05 14:35:00" << "2024-07-05 14:30";
    QTest::newRow("a second before the next is due") << "2024-07-05 14:39:59" << "2024-07-05 14:30";
    QTest::newRow("as the next is due") << "2024-07-05 14:40:00" << "2024-07-05 14:35";
    QTest::newRow("after midnight, yesterday's") << "2024-07-06 00:03:00" << "2024-07-05 23:55";
    QTest::newRow("in winter, on the same UTC clock") << "2024-12-31 23:59:59" << "2024-12-31 23:50";
}

void tst_RadarFrames::newestExpected()
{
    QFETCH(QString, now);
    QFETCH(QString, frame);
    QCOMPARE(utcText(newestExpectedFrame(utc(now))), frame);
}

void tst_RadarFrames::lookingEarlierAfterAMiss()
{
    QCOMPARE(utcText(frameBefore(utc("2024-07-05 14:30"))), "2024-07-05 14:25");
    QCOMPARE(utcText(frameBefore(utc("2024-07-06 00:00"))), "2024-07-05 23:55");
    QCOMPARE(utcText(frameBefore(utc("2024-07-05 14:33"))), "2024-07-05 14:25");
}

void tst_RadarFrames::theLastHour()
{
    const auto frames = animationFrames(utc("2024-07-05 14:30"));
    QCOMPARE(frames.size(), std::size_t(12));
    QCOMPARE(utcText(frames.front()), "2024-07-05 13:35");
    QCOMPARE(utcText(frames.back()), "2024-07-05 14:30");
    for (std::size_t i = 1; i < frames.size(); ++i)
        QCOMPARE((frames[i] - frames[i - 1]).count(), 300);
    QVERIFY(isTooOldToKeep(utc("2024-07-05 13:30"), utc("2024-07-05 14:30")));
    QVERIFY(!isTooOldToKeep(utc("2024-07-05 13:35"), utc("2024-07-05 14:30")));
    QVERIFY(!isTooOldToKeep(utc("2024-07-05 14:30"), utc("2024-07-05 14:30")));
}

void tst_RadarFrames::whatMayShowAsNow_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("current");

    // Now is 14:37: 14:30 is due; 14:25 and 14:20 are looked for after misses.
    QTest::newRow("the one due") << "2024-07-05 14:30" << true;
    QTest::newRow("one a miss away") << "2024-07-05 14:25" << true;
    QTest::newRow("the last one looked for") << "2024-07-05 14:20" << true;
    QTest::newRow("older") << "2024-07-05 14:15" << false;
    QTest::newRow("from yesterday") << "2024-07-04 14:30" << false;
    QTest::newRow("from a clock ahead") << "2024-07-05 14:40" << false;
}

void tst_RadarFrames::whatMayShowAsNow()
{
    QFETCH(QString, frame);
    QFETCH(bool, current);
    QCOMPARE(isCurrent(utc(frame), utc("2024-07-05 14:37:10")), current);
}

void tst_RadarFrames::timeInTheName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("frame");

    QTest::newRow("a picture's time") << "20240705.1430" << "2024-07-05 14:30";
    QTest::newRow("midnight") << "20240101.0000" << "2024-01-01 00:00";
    QTest::newRow("not on a five") << "20240705.1433" << "none";
    QTest::newRow("no such month") << "20241305.1430" << "none";
    QTest::newRow("no such hour") << "20240705.2430" << "none";
    QTest::newRow("a digit short") << "2024070.1430" << "none";
    QTest::newRow("another separator") << "20240705-1430" << "none";
    QTest::newRow("more after it") << "20240705.1430.0" << "none";
}

void tst_RadarFrames::timeInTheName()
{
    QFETCH(QString, text);
    QFETCH(QString, frame);

    const auto read = frameOfTimeText(text.toStdString());
    QCOMPARE(read ? utcText(*read) : QStringLiteral("none"), frame);
    if (read)
        QCOMPARE(QString::fromStdString(frameTimeText(*read)), text);
}

void tst_RadarFrames::addressOfAFrame()
{
    // As the service names its pictures (seen in its listings and in public readers).
    QCOMPARE(QString::fromStdString(radarFrameAddress(utc("2024-07-05 14:30"), {})),
             "https://opendata.chmi.cz/meteorology/weather/radar/composite/maxz/png/"
             "pacz2gmaps3.z_max3d.20240705.1430.0.png");
    core::weather::AddressTemplates templates;
    QVERIFY(templates.set("RadarAddress", "http://127.0.0.1:8650/radar/{time}.png"));
    QCOMPARE(QString::fromStdString(radarFrameAddress(utc("2024-07-05 14:33"), templates)),
             "http://127.0.0.1:8650/radar/20240705.1430.png");
}

QTEST_APPLESS_MAIN(tst_RadarFrames)
#include "tst_radarframes.moc"
