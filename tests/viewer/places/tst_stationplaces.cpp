#include "viewer/places/StationPlaces.h"

#include "core/layout/ProgramLayout.h"
#include "tests/downloader/ZdkProcess.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TestHttpServer.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// The national service's station list in its shape: a table of stations with
// their WSI, name, longitude (GEOGR1) and latitude (GEOGR2).
const QByteArray kStationList =
    R"({"datovyTokID":"Open.Data.Metadata","data":{"type":"DataCollection","data":{)"
    R"("header":"WSI,GH_ID,FULL_NAME,GEOGR1,GEOGR2,ELEVATION,BEGIN_DATE","values":[)"
    R"(["0-20000-0-11723","B2BTUR01","Brno-Tuřany",16.695833,49.159722,241.0,"1951-01-01T00:00:00Z"],)"
    R"(["0-20000-0-11406","L3CHEB01","Cheb",12.391389,50.068333,483.0,"1863-10-01T00:00:00Z"]]}}})";

const QString kBrnoTurany = QStringLiteral("chmu:0-20000-0-11723");

// Today's list, as the address names it: the UTC day.
QString listPath()
{
    return QStringLiteral("/meta1-%1.json").arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd")));
}

} // namespace

// Where a station lies: its own key in the list, what its parameters say,
// and for a national-service station the service's list, fetched through
// the real downloader from a server on 127.0.0.1, at most once a day.
class tst_StationPlaces : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void placeFromTheListOrTheParameters_data();
    void placeFromTheListOrTheParameters();
    void entryOfTheList();
    void nationalStationsFromTheListOncePerDay();
    void aListThatCannotBeFetchedIsAskedForAgainAfterAnHour();

private:
    std::unique_ptr<StationPlaces> places() const;
    int listRequests() const { return int(m_server->requestedPaths().count(listPath())); }

    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<ZdkCopy> m_zdk;
    std::unique_ptr<ProgramFolder> m_folder;
};

void tst_StationPlaces::init()
{
    QDir(QFile::decodeName(QByteArray::fromStdString(core::userCacheFolder()))).removeRecursively();
    m_server = std::make_unique<TestHttpServer>();
    m_zdk = std::make_unique<ZdkCopy>();
    QVERIFY(m_zdk->isValid());
    QVERIFY(m_zdk->writeSettings(
        {{QStringLiteral("StationListAddress"), m_server->url(QStringLiteral("/meta1-{date}.json"))}}));
    m_folder = std::make_unique<ProgramFolder>();
}

void tst_StationPlaces::cleanup()
{
    m_folder.reset();
    m_zdk.reset();
    m_server.reset();
}

std::unique_ptr<StationPlaces> tst_StationPlaces::places() const
{
    const QString downloader = m_zdk->program();
    return std::make_unique<StationPlaces>(
        StationPlaces::Settings{[downloader] { return downloader; }, [] { return false; }});
}

void tst_StationPlaces::placeFromTheListOrTheParameters_data()
{
    QTest::addColumn<QString>("placeKey");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("whyNot");

    QTest::newRow("the list's own key wins") << "50.1,14.25" << "metar:LKPR" << "50.1,14.25" << "";
    QTest::newRow("a place of the forecast") << "" << "poloha:49.5,17.5" << "49.5,17.5" << "";
    QTest::newRow("an airport") << "" << "metar:LKTB" << "49.1514,16.6939" << "";
    QTest::newRow("a key that is no place, parameters that are")
        << "u Brna" << "poloha:49.5,17.5" << "49.5,17.5" << "";
    QTest::newRow("a key that is no place, nothing else")
        << "u Brna" << "http://127.0.0.1:9/zaznam" << ""
        << "Poloha „u Brna“ v seznamu stanic není zeměpisná šířka a délka (například 49.3387,17.9962).";
    QTest::newRow("a record") << "" << "http://127.0.0.1:9/zaznam" << ""
                              << "Parametry stanice neudávají, kde leží.";
    QTest::newRow("no parameters") << "" << "" << "" << "Parametry stanice neudávají, kde leží.";
}

void tst_StationPlaces::placeFromTheListOrTheParameters()
{
    QFETCH(QString, placeKey);
    QFETCH(QString, parameters);
    QFETCH(QString, place);
    QFETCH(QString, whyNot);
    const StationPlaces::Answer answer = places()->placeOf(placeKey, parameters);
    QCOMPARE(answer.place ? placeText(*answer.place) : QString(), place);
    QCOMPARE(answer.unknownBecause, whyNot);
    QCOMPARE(listRequests(), 0);
}

// The list read afresh: the key P of the entry at the position.
void tst_StationPlaces::entryOfTheList()
{
    m_folder->writeDataFile(QStringLiteral("tpl.ini"), "[Main]\n1N=Kopec\n1C=http://127.0.0.1:9/kopec\n"
                                                       "2N=Údolí\n2C=http://127.0.0.1:9/udoli\n2P=49.1,16.6\n");
    const auto stationPlaces = places();
    QVERIFY(!stationPlaces->placeOf(0).place);
    QCOMPARE(stationPlaces->placeOf(1).place, std::optional(StationPlace{49.1, 16.6}));
    QCOMPARE(stationPlaces->placeOf(-1).unknownBecause, QStringLiteral("Není vybrána žádná stanice."));
}

void tst_StationPlaces::nationalStationsFromTheListOncePerDay()
{
    m_server->route(listPath(), 200, kStationList, "application/json");
    const auto stationPlaces = places();
    QSignalSpy changed(stationPlaces.get(), &StationPlaces::placesChanged);
    const StationPlaces::Answer asked = stationPlaces->placeOf({}, kBrnoTurany);
    QVERIFY(!asked.place);
    QCOMPARE(asked.unknownBecause, QStringLiteral("Poloha stanice se hledá v seznamu stanic ČHMÚ…"));
    QVERIFY(changed.wait(30000));

    QCOMPARE(stationPlaces->placeOf({}, kBrnoTurany).place, std::optional(StationPlace{49.159722, 16.695833}));
    QCOMPARE(stationPlaces->placeOf({}, QStringLiteral("chmu:0-20000-0-99999")).unknownBecause,
             QStringLiteral("Stanice 0-20000-0-99999 v seznamu stanic ČHMÚ není."));
    // The next run reads the list kept from today.
    QCOMPARE(places()->placeOf({}, QStringLiteral("CHMU:0-20000-0-11406")).place,
             std::optional(StationPlace{50.068333, 12.391389}));
    QCOMPARE(listRequests(), 1);
    QCOMPARE(changed.size(), 1);
}

void tst_StationPlaces::aListThatCannotBeFetchedIsAskedForAgainAfterAnHour()
{
    FakeClock clock;
    m_server->route(listPath(), 200, "<html><body>Údržba</body></html>", "text/html");
    const auto stationPlaces = places();
    QSignalSpy changed(stationPlaces.get(), &StationPlaces::placesChanged);
    QTest::ignoreMessage(QtWarningMsg, "Seznam stanic ČHMÚ nelze stáhnout: odpověď není seznam stanic.");
    stationPlaces->placeOf({}, kBrnoTurany);
    QVERIFY(changed.wait(30000));
    QCOMPARE(stationPlaces->placeOf({}, kBrnoTurany).unknownBecause,
             QStringLiteral("Seznam stanic ČHMÚ, který polohu stanice udává, nelze stáhnout: odpověď není seznam stanic."));
    clock.advanceSeconds(59 * 60);
    stationPlaces->placeOf({}, kBrnoTurany);
    QCOMPARE(listRequests(), 1);

    m_server->route(listPath(), 200, kStationList, "application/json");
    clock.advanceSeconds(60);
    stationPlaces->placeOf({}, kBrnoTurany);
    QVERIFY(changed.wait(30000));
    QCOMPARE(listRequests(), 2);
    QVERIFY(stationPlaces->placeOf({}, kBrnoTurany).place);
}

QTEST_GUILESS_MAIN(tst_StationPlaces)
#include "tst_stationplaces.moc"
