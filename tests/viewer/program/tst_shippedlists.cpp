#include "viewer/forecast/ForecastPage.h"
#include "viewer/forecast/StationPlace.h"
#include "viewer/history/History.h"
#include "viewer/program/ListFiles.h"

#include "platform/web/ProgramPages.h"

#include <QDir>
#include <QSet>
#include <QTest>
#include <QUrl>

namespace {

const QString kShippedData = QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../../../../data/Data"));

bool isOnThisComputer(const QString &address)
{
    const QString host = QUrl(address).host();
    return host == u"localhost" || host.startsWith(QStringLiteral("127.")) || host == u"::1";
}

} // namespace

// The lists an installed program gives a new user: each entry must work for
// anyone, with nothing but the program and a connection.
class tst_ShippedLists : public QObject
{
    Q_OBJECT
private slots:
    void everyStationNamesAPlace();
    void pagesStartWithTheProgramsOwn();
};

// Real sources by their short forms, with a place the forecast page can use;
// no station that only a demo serves, and no name twice.
void tst_ShippedLists::everyStationNamesAPlace()
{
    const QList<ListEntry> stations = readListEntries(kShippedData + QStringLiteral("/tpl.ini"));
    QVERIFY(stations.size() >= 10);
    QSet<QString> names;
    for (const ListEntry &station : stations) {
        QVERIFY2(placeOfStation(station.parameters, core::weather::AddressTemplates{}), qPrintable(station.parameters));
        QVERIFY2(!isOnThisComputer(station.parameters), qPrintable(station.parameters));
        QVERIFY2(!names.contains(station.name), qPrintable(station.name));
        names.insert(station.name);
    }
}

void tst_ShippedLists::pagesStartWithTheProgramsOwn()
{
    const QList<ListEntry> pages = readListEntries(kShippedData + QStringLiteral("/pwc.ini"));
    QVERIFY(pages.size() >= 2);
    QCOMPARE(pages[0].name, QStringLiteral("Předpověď na 3 dny"));
    QCOMPARE(pages[0].parameters, forecastPageAddress());
    QCOMPARE(pages[1].name, QStringLiteral("Graf teplot"));
    QCOMPARE(pages[1].parameters, History::graphAddress());
    // The rest of the program's own pages, then pages on the web.
    bool onTheWeb = false;
    for (const ListEntry &page : pages.mid(2)) {
        const QString scheme = QUrl(page.parameters).scheme();
        onTheWeb = onTheWeb || scheme != QLatin1String(platform::kProgramPageScheme);
        if (!onTheWeb)
            continue;
        QVERIFY2(scheme == u"https", qPrintable(page.parameters));
        QVERIFY2(!isOnThisComputer(page.parameters), qPrintable(page.parameters));
    }
}

QTEST_GUILESS_MAIN(tst_ShippedLists)
#include "tst_shippedlists.moc"
