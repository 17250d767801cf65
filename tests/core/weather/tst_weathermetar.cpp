/*
 * Feeds METAR texts to the weather reader and compares the resulting observation field by field as
 * text. Most rows are single reports, each bending one group while the rest stays ordinary, which
 * shows both how that group is read and that its neighbours are unharmed. Other rows use station
 * files, where a line with the full date precedes the report, and check how isMetarFile and
 * isMetarReport tell the two forms apart. A bare report names only the day of the month, so a
 * reading time is passed along to settle month and year. The tests share nothing but that default
 * reading time.
 */
#include "core/weather/Metar.h"
#include "core/weather/SourceSignature.h"

#include "WeatherTestSupport.h"

#include <QTest>

namespace {

// The fixtures and rows below were measured on 2024-01-15.
const auto kReadAt = isoUtc("2024-01-15T13:00:00Z");

// Takes the QByteArray of a test row and fills in the default reading time. The full name in the
// call is needed, because inside this function the short name means the function itself.
core::weather::Observation readMetar(const QByteArray &text, std::chrono::sys_seconds now = kReadAt)
{
    return core::weather::readMetar(text.toStdString(), now);
}

} // namespace

// Qt Test runs the private slots as tests and pairs each with the slot of the same name ending in
// _data, which fills its table. The test body then runs once per row.
class tst_WeatherMetar : public QObject
{
    Q_OBJECT

private slots:
    void readsReport_data();
    void readsReport();
    void readsGusts_data();
    void readsGusts();
    void readsPresentWeather_data();
    void readsPresentWeather();
    void bareReportTakesTheLatestFittingDay_data();
    void bareReportTakesTheLatestFittingDay();
    void stationFiles_data();
    void stationFiles();
    void tellsFilesAndReportsFromOtherText_data();
    void tellsFilesAndReportsFromOtherText();
};

// Expected values are the text that shown() gives: two decimals for measured values, a plain
// number for oktas, and "none" for a field left empty. That keeps a measured zero apart from a
// missing value.
void tst_WeatherMetar::readsReport_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QString>("celsius");
    QTest::addColumn<QString>("speed"); // m/s
    QTest::addColumn<QString>("bearing"); // degrees, where from
    QTest::addColumn<QString>("oktas");

    // A knot is 0.514444 m/s, so 12 kt is 6.17 m/s. The M stands for minus, and FEW counts as 2
    // oktas.
    QTest::newRow("knots, minus temperature") << QByteArray("LKPR 151230Z 24012KT 9999 FEW030 M05/M07 Q1025") << "-5.00"
                                              << "6.17"
                                              << "240.00"
                                              << "2";
    // Calm air has a speed of zero but no direction, so 000 must not come out as a north wind.
    // CAVOK gives 0 oktas, not an unknown cover.
    QTest::newRow("calm") << QByteArray("LKTB 151200Z 00000KT CAVOK 01/M03 Q1030") << "1.00"
                          << "0.00"
                          << "none"
                          << "0";
    // VRB takes the place of the three direction digits; 2 kt is still read as 1.03 m/s. BKN
    // counts as 6 oktas.
    QTest::newRow("variable: speed but no bearing")
        << QByteArray("LKMT 151200Z VRB02KT 9999 BKN012 05/01 Q1019") << "5.00"
        << "1.03"
        << "none"
        << "6";
    // The speed is the 15 kt before the G, 7.72 m/s, and not the gust. The separate 240V300 group
    // leaves the bearing at 270.
    QTest::newRow("gusts and a varying direction")
        << QByteArray("LKKV 151200Z 27015G28KT 240V300 4000 -SN OVC015 M03/M04") << "-3.00"
        << "7.72"
        << "270.00"
        << "8";
    QTest::newRow("metres per second") << QByteArray("UUEE 151200Z 18004MPS 9999 SCT020 M12/M15 Q1031") << "-12.00"
                                       << "4.00"
                                       << "180.00"
                                       << "4";
    // 36 km/h divided by 3.6 is 10 m/s.
    QTest::newRow("kilometres per hour") << QByteArray("ZZZZ 151200Z 09036KMH 9999 SKC 20/10") << "20.00"
                                         << "10.00"
                                         << "90.00"
                                         << "0";
    // 360 is kept and not folded to 0, so a north wind stays distinct from the 000 of calm air.
    QTest::newRow("north is 360") << QByteArray("LKPR 151200Z 36010KT 9999 NSC 03/M01") << "3.00"
                                  << "5.14"
                                  << "360.00"
                                  << "0";
    // The minus sign must not survive as "-0.00".
    QTest::newRow("M00 is zero") << QByteArray("LKPR 151200Z 24005KT 9999 FEW030 M00/M02 Q1020") << "0.00"
                                 << "2.57"
                                 << "240.00"
                                 << "2";
    // The slashes in place of the temperature leave only that field empty; the 6 kt wind and the
    // cloud group are still read.
    QTest::newRow("missing temperature") << QByteArray("LKPD 151200Z AUTO 31006KT 9999 NCD ///// Q1022") << "none"
                                         << "3.09"
                                         << "310.00"
                                         << "0";
    // The first slash separates the two halves and the other two stand for the dew point, so the
    // 12 in front is still good.
    QTest::newRow("missing dew point only") << QByteArray("LKPR 151200Z 24005KT 9999 SCT030 12/// Q1020") << "12.00"
                                            << "2.57"
                                            << "240.00"
                                            << "4";
    QTest::newRow("no dew point at all") << QByteArray("LKPR 151200Z 24005KT 9999 SCT030 M02/ Q1020") << "-2.00"
                                         << "2.57"
                                         << "240.00"
                                         << "4";
    // Without digits both speed and bearing are empty, and reading goes on to the groups behind.
    QTest::newRow("missing wind") << QByteArray("LKPR 151200Z /////KT 9999 OVC030 02/01") << "2.00"
                                  << "none"
                                  << "none"
                                  << "8";
    // VV takes the place of a cloud layer when the sky is hidden, so it counts as a full 8 oktas.
    QTest::newRow("vertical visibility is overcast")
        << QByteArray("LKMT 150600Z 00000KT 0150 FG VV001 M01/M01") << "-1.00"
        << "0.00"
        << "none"
        << "8";
    // The layers give 2, 8 and 4 oktas. The highest stands in the middle, so taking the first or
    // the last layer would fail here.
    QTest::newRow("the highest cover of all layers")
        << QByteArray("LKPR 151200Z 24005KT 9999 FEW005 OVC020 SCT100 05/03") << "5.00"
        << "2.57"
        << "240.00"
        << "8";
    // A suffix for the cloud kind must not keep the layer from being recognised; SCT still gives 4
    // oktas.
    QTest::newRow("a layer with its cloud kind") << QByteArray("LKPR 151200Z 24005KT 9999 SCT030CB 15/10") << "15.00"
                                                 << "2.57"
                                                 << "240.00"
                                                 << "4";
    QTest::newRow("a towering cumulus layer") << QByteArray("LKPR 151200Z 24005KT 9999 BKN025TCU 15/10") << "15.00"
                                              << "2.57"
                                              << "240.00"
                                              << "6";
    // What follows BECMG is a forecast. Were OVC005 read as observed, the cover would be 8 instead
    // of 2.
    QTest::newRow("no cover after the trend")
        << QByteArray("LKPR 151200Z 24005KT 9999 FEW030 05/01 Q1020 BECMG OVC005") << "5.00"
        << "2.57"
        << "240.00"
        << "2";
    // The temperature appears only behind TEMPO, so it stays empty and is not borrowed from the
    // forecast. The wind likewise stays at 5 kt, not 30.
    QTest::newRow("nothing after TEMPO") << QByteArray("LKPR 151200Z 24005KT 9999 FEW030 TEMPO 27030KT BKN010 M10/M12")
                                         << "none"
                                         << "2.57"
                                         << "240.00"
                                         << "2";
    // The visibility 1/2SM and the runway group contain slashes too, but neither is taken for a
    // temperature. The 20/10 behind RMK is ignored as well.
    QTest::newRow("nothing after the remarks")
        << QByteArray("KJFK 151251Z 31015KT 1/2SM R04R/P6000FT FG OVC002 M01/M02 A3012 RMK SCT000 20/10") << "-1.00"
        << "7.72"
        << "310.00"
        << "8";
    QTest::newRow("nothing after NOSIG") << QByteArray("LKPR 151200Z 24005KT CAVOK 05/01 Q1020 NOSIG OVC001") << "5.00"
                                         << "2.57"
                                         << "240.00"
                                         << "0";
    QTest::newRow("with its kind in front") << QByteArray("METAR LKPR 151200Z 24005KT CAVOK 05/01 Q1020") << "5.00"
                                            << "2.57"
                                            << "240.00"
                                            << "0";
    // Both words in front are skipped before the station code is looked for.
    QTest::newRow("corrected special report")
        << QByteArray("SPECI COR LKPR 151215Z 24005KT CAVOK 05/01 Q1020") << "5.00"
        << "2.57"
        << "240.00"
        << "0";
    // The sign sticks to the last group without a space, and it still ends the report: neither
    // OVC001 nor M30/M31 is read.
    QTest::newRow("closed with =") << QByteArray("LKPR 151200Z 24005KT 9999 FEW030 05/01 Q1020= OVC001 M30/M31")
                                   << "5.00"
                                   << "2.57"
                                   << "240.00"
                                   << "2";
    QTest::newRow("no report: NIL") << QByteArray("LKPR 151200Z NIL=") << "none"
                                    << "none"
                                    << "none"
                                    << "none";
    // A direction beyond 360 discards the whole group, so the plausible 10 kt is lost along with
    // it. The temperature behind it is unaffected.
    QTest::newRow("a direction off the compass is no wind group")
        << QByteArray("LKPR 151200Z 99910KT 9999 05/01") << "5.00"
        << "none"
        << "none"
        << "none";
    // Taken at face value, 99 kt would be 50.93 m/s.
    QTest::newRow("nines are no wind of 51 m/s") << QByteArray("LKPR 151200Z 99999KT 9999 05/01") << "5.00"
                                                 << "none"
                                                 << "none"
                                                 << "none";
    // The tightest case: 360 is accepted above, 361 is not.
    QTest::newRow("361 degrees is no bearing") << QByteArray("LKPR 151200Z 36110KT 9999 05/01") << "5.00"
                                               << "none"
                                               << "none"
                                               << "none";
    // Digits without a speed and unit make no wind group, and nothing is filled in from the
    // fragment.
    QTest::newRow("cut off in the wind group") << QByteArray("LKPR 151230Z 240") << "none"
                                               << "none"
                                               << "none"
                                               << "none";
    QTest::newRow("lower case is no report") << QByteArray("lkpr 151200z 24005kt 05/01") << "none"
                                             << "none"
                                             << "none"
                                             << "none";
    // A bad time group spoils the whole report: wind and temperature are well formed here and
    // still stay empty.
    QTest::newRow("day 32 is no time") << QByteArray("LKPR 321200Z 24005KT 05/01") << "none"
                                       << "none"
                                       << "none"
                                       << "none";
}

void tst_WeatherMetar::readsReport()
{
    QFETCH(QByteArray, report);
    QFETCH(QString, celsius);
    QFETCH(QString, speed);
    QFETCH(QString, bearing);
    QFETCH(QString, oktas);

    const auto read = readMetar(report);
    QCOMPARE(shown(read.temperatureCelsius), celsius);
    QCOMPARE(shown(read.windSpeedMetresPerSecond), speed);
    QCOMPARE(shown(read.windBearingDegrees), bearing);
    QCOMPARE(shown(read.cloudOktas), oktas);
}

// Each wind group is set into the same otherwise valid report, and speed and gusts are checked
// together, since a bad gust may or may not cost the speed.
void tst_WeatherMetar::readsGusts_data()
{
    QTest::addColumn<QByteArray>("wind");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("gusts");

    // 15 kt is 7.72 m/s and 27 kt is 13.89 m/s; the gust uses the same unit as the speed.
    QTest::newRow("knots") << QByteArray("27015G27KT") << "7.72"
                           << "13.89";
    // Gusts may have three digits: 105 kt is 54.02 m/s.
    QTest::newRow("three-digit gusts") << QByteArray("27065G105KT") << "33.44"
                                       << "54.02";
    QTest::newRow("metres per second") << QByteArray("18008G15MPS") << "8.00"
                                       << "15.00";
    // 36 / 3.6 = 10 and 54 / 3.6 = 15.
    QTest::newRow("kilometres per hour") << QByteArray("09036G54KMH") << "10.00"
                                         << "15.00";
    QTest::newRow("variable with gusts") << QByteArray("VRB03G13KT") << "1.54"
                                         << "6.69";
    QTest::newRow("no gusts") << QByteArray("27015KT") << "7.72"
                              << "none";
    // The form itself is wrong here, so the group does not match at all and the speed is gone too.
    // Compare the next row.
    QTest::newRow("one gust digit is no wind group") << QByteArray("27015G5KT") << "none"
                                                     << "none";
    // The form is right but 400 kt would be about 206 m/s, so only the gust is dropped and the
    // speed stays.
    QTest::newRow("a gust of no air") << QByteArray("27015G400KT") << "7.72"
                                      << "none";
}

void tst_WeatherMetar::readsGusts()
{
    QFETCH(QByteArray, wind);
    QFETCH(QString, speed);
    QFETCH(QString, gusts);

    const auto read = readMetar("LKPR 151200Z " + wind + " 9999 FEW030 05/01 Q1020");
    QCOMPARE(shown(read.windSpeedMetresPerSecond), speed);
    QCOMPARE(shown(read.gustsMetresPerSecond), gusts);
}

// The expected words are Czech. The adjective for light or heavy has to agree with its noun in
// gender and number, so the rows cover each noun form the reader must handle.
void tst_WeatherMetar::readsPresentWeather_data()
{
    QTest::addColumn<QByteArray>("groups");
    QTest::addColumn<QString>("words");

    QTest::newRow("light snow") << QByteArray("-SN") << "slabé sněžení";
    QTest::newRow("heavy snow") << QByteArray("+SN") << "silné sněžení";
    QTest::newRow("rain, masculine") << QByteArray("-RA") << "slabý déšť";
    QTest::newRow("moderate rain has no adjective") << QByteArray("RA") << "déšť";
    QTest::newRow("light drizzle, neuter") << QByteArray("-DZ") << "slabé mrholení";
    QTest::newRow("hail, plural") << QByteArray("+GR") << "silné kroupy";
    QTest::newRow("snow grains") << QByteArray("SG") << "sněhová zrna";
    // The noun here is a kind of rain, so the adjective is masculine, unlike the neuter one for
    // snow.
    QTest::newRow("ice pellets") << QByteArray("-PL") << "slabý zmrzlý déšť";
    // The intensity goes with the first phenomenon only; the second is attached with a preposition
    // and changes its case.
    QTest::newRow("rain and snow") << QByteArray("-RASN") << "slabý déšť se sněžením";
    QTest::newRow("freezing fog") << QByteArray("FZFG") << "mrznoucí mlha";
    QTest::newRow("freezing rain") << QByteArray("-FZRA") << "slabý mrznoucí déšť";
    QTest::newRow("freezing drizzle") << QByteArray("FZDZ") << "mrznoucí mrholení";
    // With SH the showers become the noun and the precipitation turns into an adjective, so light
    // or heavy now agrees with the showers.
    QTest::newRow("snow showers") << QByteArray("SHSN") << "sněhové přeháňky";
    QTest::newRow("light rain showers") << QByteArray("-SHRA") << "slabé dešťové přeháňky";
    // Two kinds of precipitation become two adjectives joined by "a" in front of one noun.
    QTest::newRow("showers of rain and snow") << QByteArray("+SHRASN") << "silné dešťové a sněhové přeháňky";
    // Hail is attached behind the showers with "s" instead of becoming an adjective.
    QTest::newRow("hail showers") << QByteArray("SHGR") << "přeháňky s kroupami";
    QTest::newRow("snow pellet showers") << QByteArray("-SHGS") << "slabé přeháňky se sněhovými krupkami";
    QTest::newRow("thunderstorm with rain") << QByteArray("TSRA") << "bouřka s deštěm";
    // The plus describes the rain and not the thunderstorm, so the adjective stands beside the
    // rain and takes its case.
    QTest::newRow("thunderstorm with heavy rain") << QByteArray("+TSRA") << "bouřka se silným deštěm";
    QTest::newRow("thunderstorm with hail") << QByteArray("TSGR") << "bouřka s kroupami";
    QTest::newRow("thunderstorm alone") << QByteArray("TS") << "bouřka";
    QTest::newRow("mist") << QByteArray("BR") << "kouřmo";
    QTest::newRow("haze") << QByteArray("HZ") << "zákal";
    QTest::newRow("fog") << QByteArray("FG") << "mlha";
    QTest::newRow("shallow fog") << QByteArray("MIFG") << "přízemní mlha";
    // Unlike the shallow fog above, the qualifier follows the noun here.
    QTest::newRow("fog patches") << QByteArray("BCFG") << "mlha v chuchvalcích";
    QTest::newRow("blowing snow") << QByteArray("+BLSN") << "silná vánice";
    QTest::newRow("drifting snow") << QByteArray("DRSN") << "nízko zvířený sníh";
    QTest::newRow("squall") << QByteArray("SQ") << "húlava";
    // The plus sign is part of the meaning here and adds no word for heavy.
    QTest::newRow("tornado") << QByteArray("+FC") << "tornádo";
    // VC puts the vicinity behind the noun, and SH needs no precipitation with it. On its own SH
    // gives nothing, as a row below shows.
    QTest::newRow("showers nearby") << QByteArray("VCSH") << "přeháňky v okolí";
    QTest::newRow("thunderstorm nearby") << QByteArray("VCTS") << "bouřka v okolí";
    QTest::newRow("fog nearby") << QByteArray("VCFG") << "mlha v okolí";
    // Separate groups keep the order of the report and are joined by a comma.
    QTest::newRow("several groups") << QByteArray("-SN BR") << "slabé sněžení, kouřmo";
    QTest::newRow("recent weather is not present") << QByteArray("RERA") << "none";
    // The RE group is passed over without disturbing the present weather before it.
    QTest::newRow("recent beside present") << QByteArray("-SN RESN") << "slabé sněžení";
    QTest::newRow("showers need a kind or a vicinity") << QByteArray("SH") << "none";
    QTest::newRow("a letter pair of no phenomenon") << QByteArray("-XX") << "none";
    // Four pairs of letters, each valid by itself, exceed the three a group may have; the group is
    // dropped whole, not cut to three.
    QTest::newRow("more than three phenomena") << QByteArray("RASNGRGS") << "none";
    QTest::newRow("mist and fog in one group") << QByteArray("BRFG") << "none";
    QTest::newRow("not observed by an automatic station") << QByteArray("//") << "none";
}

void tst_WeatherMetar::readsPresentWeather()
{
    QFETCH(QByteArray, groups);
    QFETCH(QString, words);

    // The groups stand where a report has its weather, between visibility and clouds. The +SHSN
    // behind TEMPO is a trap: if the trend were read, its heavy snow showers would turn up in the
    // words of each row.
    const auto read = readMetar("LKPR 151200Z 24005KT 4000 " + groups + " OVC010 01/M01 Q1012 TEMPO +SHSN");
    QCOMPARE(shown(read.presentWeather), words);
    // The groups beside it are read as ever.
    QCOMPARE(shown(read.cloudOktas), "8");
    QCOMPARE(shown(read.temperatureCelsius), "1.00");
}

// Each row brings its own reading time. The expected month is the latest one that has the day and
// puts the report no more than a day ahead of that time.
void tst_WeatherMetar::bareReportTakesTheLatestFittingDay_data()
{
    QTest::addColumn<QByteArray>("dayAndTime");
    QTest::addColumn<QByteArray>("now");
    QTest::addColumn<QString>("observedAt");

    QTest::newRow("today") << QByteArray("151230Z") << QByteArray("2024-01-15T13:00:00Z")
                           << "2024-01-15T12:30:00+00:00";
    QTest::newRow("yesterday") << QByteArray("142330Z") << QByteArray("2024-01-15T00:10:00Z")
                               << "2024-01-14T23:30:00+00:00";
    // February has no 31st, so the search goes back to January.
    QTest::newRow("the last day of the month before")
        << QByteArray("312330Z") << QByteArray("2024-02-01T00:10:00Z") << "2024-01-31T23:30:00+00:00";
    // 31 March would lie 30 days ahead and February lacks the day, so two months are stepped back.
    // Stopping after one would find nothing.
    QTest::newRow("a 31st the month before lacks")
        << QByteArray("311200Z") << QByteArray("2024-03-01T10:00:00Z") << "2024-01-31T12:00:00+00:00";
    // Stepping back from January must also lower the year: 31 January 2025 is too far ahead, which
    // leaves 31 December 2024.
    QTest::newRow("across the new year") << QByteArray("311800Z") << QByteArray("2025-01-01T06:00:00Z")
                                         << "2024-12-31T18:00:00+00:00";
    // 2 March 10:30 is 23.5 hours after the reading time, which still fits.
    QTest::newRow("up to a day ahead") << QByteArray("021030Z") << QByteArray("2024-03-01T11:00:00Z")
                                       << "2024-03-02T10:30:00+00:00";
    // One hour later in the day makes it 24.5 hours ahead, past the limit, so the report falls to
    // 2 February.
    QTest::newRow("further ahead is the month before")
        << QByteArray("021130Z") << QByteArray("2024-03-01T11:00:00Z") << "2024-02-02T11:30:00+00:00";
}

void tst_WeatherMetar::bareReportTakesTheLatestFittingDay()
{
    QFETCH(QByteArray, dayAndTime);
    QFETCH(QByteArray, now);
    QFETCH(QString, observedAt);

    const auto read = readMetar("LKPR " + dayAndTime + " 24005KT CAVOK 05/01 Q1020", isoUtc(now.constData()));
    QCOMPARE(shown(read.observedAt), observedAt);
}

// These rows read whole station files from the fixtures, so the date line, the code, the name and
// the groups are checked together. A field that is "none" in a row must really be empty.
void tst_WeatherMetar::stationFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("celsius");
    QTest::addColumn<QString>("oktas");
    QTest::addColumn<QString>("gusts");
    QTest::addColumn<QString>("weather");

    QTest::newRow("Prague") << "metar/LKPR.TXT"
                            << "LKPR"
                            << "Praha-Ruzyně"
                            << "2024-01-15T12:30:00+00:00"
                            << "-2.00"
                            << "4"
                            << "none"
                            << "none";
    QTest::newRow("Brno, CAVOK") << "metar/LKTB.TXT"
                                 << "LKTB"
                                 << "Brno-Tuřany"
                                 << "2024-01-15T12:00:00+00:00"
                                 << "1.00"
                                 << "0"
                                 << "none"
                                 << "none";
    QTest::newRow("Ostrava, fog and a trend") << "metar/LKMT.TXT"
                                              << "LKMT"
                                              << "Ostrava-Mošnov"
                                              << "2024-01-15T06:00:00+00:00"
                                              << "0.00"
                                              << "8"
                                              << "none"
                                              << "mlha";
    // 28 kt of gusts is 14.40 m/s.
    QTest::newRow("Karlovy Vary, snow and gusts") << "metar/LKKV.TXT"
                                                  << "LKKV"
                                                  << "Karlovy Vary"
                                                  << "2024-01-15T12:00:00+00:00"
                                                  << "-3.00"
                                                  << "8"
                                                  << "14.40"
                                                  << "slabé sněžení";
    // The missing temperature leaves code, name, time and cover intact.
    QTest::newRow("Pardubice, automatic") << "metar/LKPD.TXT"
                                          << "LKPD"
                                          << "Pardubice"
                                          << "2024-01-15T12:00:00+00:00"
                                          << "none"
                                          << "0"
                                          << "none"
                                          << "none";
    // A damaged time line leaves even the station code empty: nothing is salvaged from such a
    // file.
    QTest::newRow("time line cut off") << "metar/truncated.TXT"
                                       << "none"
                                       << "none"
                                       << "none"
                                       << "none"
                                       << "none"
                                       << "none"
                                       << "none";
}

void tst_WeatherMetar::stationFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, time);
    QFETCH(QString, celsius);
    QFETCH(QString, oktas);
    QFETCH(QString, gusts);
    QFETCH(QString, weather);

    const auto read = readMetar(QByteArray::fromStdString(fixture(file)));
    QCOMPARE(shown(read.stationCode), code);
    QCOMPARE(shown(read.stationName), name);
    QCOMPARE(shown(read.observedAt), time);
    QCOMPARE(shown(read.temperatureCelsius), celsius);
    QCOMPARE(shown(read.cloudOktas), oktas);
    QCOMPARE(shown(read.gustsMetresPerSecond), gusts);
    QCOMPARE(shown(read.presentWeather), weather);
}

// The two predicates never both hold in these rows: a text is a file, a bare report or neither.
// Where it is neither, time and name must be empty as well.
void tst_WeatherMetar::tellsFilesAndReportsFromOtherText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("report");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("name");

    // Lines ending in CR LF are accepted. The text holds only the code LKPR, so the Czech name
    // comes from the reader's own knowledge of the code.
    QTest::newRow("file") << QByteArray("2024/01/15 12:30\r\nLKPR 151230Z 24012KT CAVOK 05/01\r\n") << true << false
                          << "2024-01-15T12:30:00+00:00"
                          << "Praha-Ruzyně";
    QTest::newRow("bare report: the day of the month only")
        << QByteArray("LKPR 151230Z 24012KT CAVOK 05/01") << false << true << "2024-01-15T12:30:00+00:00"
        << "Praha-Ruzyně";
    // An unknown name does not make the report invalid; it is still recognised and its time is
    // read.
    QTest::newRow("an airport without a Czech name keeps its code")
        << QByteArray("EDDM 151220Z 24012KT CAVOK 05/01") << false << true << "2024-01-15T12:20:00+00:00"
        << "none";
    // 2024 is a leap year, but its February ends on the 29th. The second line has the shape of a
    // report, yet the text does not fall back to being a bare one.
    QTest::newRow("February 30th") << QByteArray("2024/02/30 12:30\nLKPR 301230Z 24012KT CAVOK 05/01") << false << false
                                   << "none"
                                   << "none";
    QTest::newRow("month 13") << QByteArray("2024/13/15 12:30\nLKPR 151230Z 24012KT CAVOK 05/01") << false << false
                              << "none"
                              << "none";
    // The date line is good here, but without a report behind it not even its time is kept.
    QTest::newRow("time line without a report") << QByteArray("2024/01/15 12:30\n") << false << false << "none"
                                                << "none";
    QTest::newRow("a sentence") << QByteArray("Dnes bude hezky.") << false << false << "none"
                                << "none";
}

void tst_WeatherMetar::tellsFilesAndReportsFromOtherText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, file);
    QFETCH(bool, report);
    QFETCH(QString, time);
    QFETCH(QString, name);

    // Both predicates and the reader get the same text, so a change that makes them disagree on
    // what counts as a METAR shows up in one row.
    QCOMPARE(core::weather::isMetarFile(text.toStdString()), file);
    QCOMPARE(core::weather::isMetarReport(text.toStdString()), report);
    const auto read = readMetar(text);
    QCOMPARE(shown(read.observedAt), time);
    QCOMPARE(shown(read.stationName), name);
}

// This main creates no application object, so code that needs one, such as an event loop, cannot
// be tested here without changing the macro.
QTEST_APPLESS_MAIN(tst_WeatherMetar)
#include "tst_weathermetar.moc"
