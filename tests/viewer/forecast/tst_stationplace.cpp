/*
 * Checks how a station's parameters are turned into a point on the globe, and how a point is
 * written back, described and compared. Nearly everything runs from tables of rows, with an empty
 * Place standing for parameters that name no point. The same functions are tried in both
 * directions: placeParameters() writes a text which placeOfStation() must read again. No window,
 * server or network takes part; the addresses are only matched as text against the shipped or
 * replaced templates.
 */
#include "viewer/forecast/StationPlace.h"

#include <QTest>

using Place = std::optional<StationPlace>;
// Test tables keep their cells by meta-type, so both types are declared before a column uses them.
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(StationPlace)

namespace {

const QString kForecastApi = QStringLiteral("https://api.open-meteo.com/v1/forecast");

} // namespace

class tst_StationPlace : public QObject
{
    Q_OBJECT
private slots:
    void placeOfTheParameters_data();
    void placeOfTheParameters();
    void placeParametersReadBack_data();
    void placeParametersReadBack();
    void describedForPeople_data();
    void describedForPeople();
    void nearbyStationsAreOnePlace_data();
    void nearbyStationsAreOnePlace();
};

void tst_StationPlace::placeOfTheParameters_data()
{
    QTest::addColumn<QString>("parameters");
    // Replacements of the downloader's settings, empty for the shipped ones.
    QTest::addColumn<QString>("metarTemplate");
    QTest::addColumn<QString>("forecastTemplate");
    QTest::addColumn<Place>("place");

    const QString none;
    QTest::newRow("place short form") << "poloha:49.3387,17.9962" << none << none << Place({49.3387, 17.9962});
    QTest::newRow("place in capitals, south and west")
        << "POLOHA:-33.8688,-70.5" << none << none << Place({-33.8688, -70.5});
    // With commas as decimal signs the text has four numbers, and nothing tells which belong
    // together, so no place is expected instead of a guess.
    QTest::newRow("place with decimal commas") << "poloha:49,3387,17,9962" << none << none << Place();
    // Latitude ends at 90 degrees, so 91 is refused and not clamped.
    QTest::newRow("place past the pole") << "poloha:91,17" << none << none << Place();
    QTest::newRow("listed airport") << "metar:LKTB" << none << none << Place({49.1514, 16.6939});
    QTest::newRow("listed airport in lower case") << "metar:lkpr" << none << none << Place({50.1008, 14.26});
    QTest::newRow("airport not listed") << "metar:EDDM" << none << none << Place();
    // The airport's code is taken from the file name, here LKMT, and then looked up as in the
    // short form.
    QTest::newRow("METAR file of a listed airport")
        << "https://tgftp.nws.noaa.gov/data/observations/metar/stations/LKMT.TXT" << none << none
        << Place({49.6961, 18.1108});
    QTest::newRow("METAR file on the server of the settings")
        << "http://127.0.0.1:8650/metar/LKKV.TXT"
        << "http://127.0.0.1:8650/metar/{icao}.TXT" << none << Place({50.2031, 12.915});
    // A replaced template adds an address that is understood; the shipped one must go on working
    // beside it.
    QTest::newRow("shipped METAR file while the settings name another server")
        << "https://tgftp.nws.noaa.gov/data/observations/metar/stations/LKPD.TXT"
        << "http://127.0.0.1:8650/metar/{icao}.TXT" << none << Place({50.0135, 15.7386});
    QTest::newRow("forecast address") << kForecastApi + "?latitude=49.2&longitude=16.6&current=temperature_2m" << none
                                      << none << Place({49.2, 16.6});
    // Longitude stands first here, so the values must be found by name and not by position. The
    // quotes and the rest of the line must not end up in the latitude.
    QTest::newRow("forecast address in quotes, a file after it")
        << "\"" + kForecastApi + "?longitude=16.6&latitude=49.2\" W out.txt" << none << none << Place({49.2, 16.6});
    QTest::newRow("forecast address on the server of the settings")
        << "http://127.0.0.1:8650/f?latitude=50&longitude=15" << none
        << "http://127.0.0.1:8650/f?latitude={latitude}&longitude={longitude}" << Place({50, 15});
    // Only the port differs, 8651 against 8650, and that is enough to make it another server.
    QTest::newRow("forecast address on another port")
        << "http://127.0.0.1:8651/f?latitude=50&longitude=15" << none
        << "http://127.0.0.1:8650/f?latitude={latitude}&longitude={longitude}" << Place();
    // Two latitudes and two longitudes are a valid question to the service but not one place.
    QTest::newRow("forecast address for two places")
        << kForecastApi + "?latitude=49.2,50.1&longitude=16.6,14.4" << none << none << Place();
    QTest::newRow("forecast address without longitude") << kForecastApi + "?latitude=49.2" << none << none << Place();
    QTest::newRow("coordinates on another server")
        << "http://example.org/forecast?latitude=49.2&longitude=16.6" << none << none << Place();
    QTest::newRow("a station's record") << "http://127.0.0.1:8642/zaznam/snezka" << none << none << Place();
    QTest::newRow("national-service station") << "chmu:0-20000-0-11406" << none << none << Place();
    QTest::newRow("no parameters") << "" << none << none << Place();
}

void tst_StationPlace::placeOfTheParameters()
{
    QFETCH(QString, parameters);
    QFETCH(QString, metarTemplate);
    QFETCH(QString, forecastTemplate);
    QFETCH(Place, place);

    core::weather::AddressTemplates templates;
    // A template is replaced only when the row gives one; otherwise the object keeps what it was
    // built with.
    if (!metarTemplate.isEmpty())
        QVERIFY(templates.set("MetarAddress", metarTemplate.toStdString()));
    if (!forecastTemplate.isEmpty())
        QVERIFY(templates.set("ForecastAddress", forecastTemplate.toStdString()));
    const Place found = placeOfStation(parameters, templates);
    // Comes before the values, because it ends the test on a mismatch: below it, a row that
    // expects a place has surely found one, so found can be dereferenced.
    QCOMPARE(found.has_value(), place.has_value());
    if (place) {
        QCOMPARE(found->latitude, place->latitude);
        QCOMPARE(found->longitude, place->longitude);
    }
}

// What the station list gets for a place names that place again, to about
// ten metres.
void tst_StationPlace::placeParametersReadBack_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("parameters");

    // Four decimals are kept, so 49.33871 becomes 49.3387 and 17.99619 becomes 17.9962.
    QTest::newRow("as the place search gives it") << 49.33871 << 17.99619 << "poloha:49.3387,17.9962";
    QTest::newRow("whole degrees") << 50.0 << 18.0 << "poloha:50,18";
    QTest::newRow("south and west") << -33.86882 << -70.5 << "poloha:-33.8688,-70.5";
    // Rounds to zero, which must be written without a minus sign; 180 is still a valid longitude.
    QTest::newRow("a hair south of the equator") << -0.00001 << 180.0 << "poloha:0,180";
}

void tst_StationPlace::placeParametersReadBack()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, parameters);

    QCOMPARE(placeParameters({latitude, longitude}), parameters);
    const Place read = placeOfStation(parameters, {});
    QVERIFY(read);
    // Rounding to four decimals moves a value by at most 0.00005, so the limit leaves room:
    // -33.86882 comes back as -33.8688, which is 0.00002 away.
    QVERIFY(qAbs(read->latitude - latitude) < 0.0001);
    QVERIFY(qAbs(read->longitude - longitude) < 0.0001);
}

void tst_StationPlace::describedForPeople_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("text");

    QTest::newRow("north and east") << 49.33871 << 17.99619 << "49,3387° s. š., 17,9962° v. d.";
    // The hemisphere's letters replace the sign, so -33.5 reads as 33,5 south, and whole degrees
    // have no decimals.
    QTest::newRow("south and west") << -33.5 << -70.0 << "33,5° j. š., 70° z. d.";
}

void tst_StationPlace::describedForPeople()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, text);
    QCOMPARE(placeDescription({latitude, longitude}), text);
}

void tst_StationPlace::nearbyStationsAreOnePlace_data()
{
    QTest::addColumn<StationPlace>("other");
    QTest::addColumn<bool>("same");

    // From Vsetín (49.3387, 17.9962): a thousandth of a degree north is 111 m,
    // east 72 m at this latitude.
    QTest::newRow("the point itself") << StationPlace{49.3387, 17.9962} << true;
    QTest::newRow("the short form of the search's point") << StationPlace{49.33871, 17.99619} << true;
    // The same thousandth of a degree counts as the same place to the east but not to the north in
    // the next row, so metres must decide and not degrees. The limit lies between 72 and 111 m.
    QTest::newRow("72 m east") << StationPlace{49.3387, 17.9972} << true;
    QTest::newRow("111 m north") << StationPlace{49.3397, 17.9962} << false;
    QTest::newRow("144 m east") << StationPlace{49.3387, 17.9982} << false;
    // The exact opposite point: the latitude changes its sign and the longitude is 17.9962 less
    // 180.
    QTest::newRow("the other side of the globe") << StationPlace{-49.3387, -162.0038} << false;
}

void tst_StationPlace::nearbyStationsAreOnePlace()
{
    QFETCH(StationPlace, other);
    QFETCH(bool, same);
    const StationPlace vsetin{49.3387, 17.9962};
    QCOMPARE(isSamePlace(vsetin, other), same);
    // The answer must not depend on which point comes first.
    QCOMPARE(isSamePlace(other, vsetin), same);
}

// Runs without an application object, so a test added here must not need an event loop.
QTEST_APPLESS_MAIN(tst_StationPlace)
#include "tst_stationplace.moc"
