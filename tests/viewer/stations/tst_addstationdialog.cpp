/*
 * Drives the dialog with key presses and mouse clicks and checks what the user sees, what
 * stationAdded() carries and what lands in the station list on disk. Before a test, init() starts
 * a local HTTP server, makes a copy of the downloader whose settings point at it, and writes a
 * list of four stations. A test then routes an answer, types a name and waits for the downloader
 * process to bring the places, so the route has to be set before the search. The readability test
 * goes another way: its child process runs walk(), which builds a server, a downloader and dialogs
 * of its own.
 */
#include "viewer/stations/AddStationDialog.h"

#include "viewer/program/ListFiles.h"

#include "tests/downloader/ZdkProcess.h"
#include "tests/support/Controls.h"
#include "tests/support/Processes.h"
#include "tests/support/ReadabilityWalk.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WidgetTestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <cstdio>
#include <memory>

namespace {

// Given both to the check that starts the child and to the main macro that holds walk(), so the
// two sides must keep using one name.
const char *const kWalkVariable = "OVZ_ADD_STATION_WALK";
const QString kSearchPath = QStringLiteral("/v1/search");

// A file that cannot be opened gives empty bytes instead of a failure here, so a misspelt name
// shows up later, when the expected places do not come.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A downloader of its own whose place search asks the server.
std::unique_ptr<ZdkCopy> downloaderFor(const TestHttpServer &server)
{
    auto zdk = std::make_unique<ZdkCopy>();
    // The downloader puts the typed name in place of {name}, so the marker must stay in the
    // address as written.
    zdk->writeSettings(
        {{QStringLiteral("Program"), QStringLiteral("Ovzdušák2")},
         {QStringLiteral("PlaceSearchAddress"), server.url(kSearchPath + QStringLiteral("?name={name}"))}});
    return zdk;
}

// Types a name and presses Enter, as a user searches.
void searchFor(AddStationDialog &dialog, const QString &name)
{
    auto *nameEdit = control<QLineEdit>(&dialog, "placeNameEdit");
    // Events sent straight to a widget do not move the focus as a user's click would, so it is set
    // by hand.
    nameEdit->setFocus();
    // Letters beyond ASCII come as text, as from a keyboard layout that has them.
    for (const QChar letter : name)
        QTest::sendKeyEvent(QTest::Click, nameEdit, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    // Return in the edit starts the search. The places come later, from another process, so
    // callers have to wait for the list or the status text.
    QTest::keyClick(nameEdit, Qt::Key_Return);
}

// Shows the dialog, searches as a user does and adds the place found at the row.
bool searchAndAdd(AddStationDialog &dialog, int row)
{
    dialog.show();
    // QVERIFY returns without a value and cannot stand in a function that returns bool, so false
    // goes back for the caller to verify.
    if (!QTest::qWaitForWindowExposed(&dialog))
        return false;
    // The server answers by path, whatever the name, so a test may serve places of another name,
    // such as Zubří, to this same search.
    searchFor(dialog, QStringLiteral("Nová Ves"));
    auto *places = control<QListWidget>(&dialog, "placeList");
    // Rows count from 0: row 29 can be selected once the list holds at least 30 places.
    if (!QTest::qWaitFor([&] { return places->count() > row; }, 60000))
        return false;
    places->setCurrentRow(row);
    QTest::mouseClick(control<QPushButton>(&dialog, "addButton"), Qt::LeftButton);
    return true;
}

QString statusText(AddStationDialog &dialog)
{
    return control<QLabel>(&dialog, "searchStatusLabel")->text();
}

// In the child process: the dialog with places found, then with a long
// problem, each walked for texts that cannot be read.
int walk()
{
    // The exit status tells how the walk went: 0 for no problems, 1 for problems printed, 2 when a
    // window was not shown, 3 when a search did not reach the expected result in time.
    TestHttpServer server;
    server.route(kSearchPath, 200, fixture(QStringLiteral("vsetin.json")), "application/json");
    const auto zdk = downloaderFor(server);
    QTemporaryDir folder;
    AddStationDialog dialog(zdk->program(), folder.filePath(QStringLiteral("tpl.ini")));
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return 2;

    QStringList problems;
    searchFor(dialog, QStringLiteral("Vsetín"));
    if (!QTest::qWaitFor([&] { return control<QListWidget>(&dialog, "placeList")->count() == 2; }, 60000))
        return 3;
    readability::ReadabilityWalk found(QStringLiteral("places found"));
    found.check(&dialog);
    problems += found.problems();

    // Nothing exists at this path in the new temporary folder, so the search ends in a message.
    // The message quotes the path, and the long folder names make it a long text to lay out.
    AddStationDialog missing(folder.filePath(QStringLiteral("a folder with a long name/and another one/zdk")),
                             folder.filePath(QStringLiteral("tpl.ini")));
    missing.show();
    if (!QTest::qWaitForWindowExposed(&missing))
        return 2;
    searchFor(missing, QStringLiteral("Vsetín"));
    if (!QTest::qWaitFor([&] { return statusText(missing).contains(QStringLiteral("nebyl nalezen")); }, 60000))
        return 3;
    readability::ReadabilityWalk problem(QStringLiteral("a problem"));
    problem.check(&missing);
    problems += problem.problems();

    // Printed after both dialogs were walked, so that problems in the first do not hide those in
    // the second.
    for (const QString &line : problems)
        std::printf("%s\n", qPrintable(line));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace

// The dialog as a user drives it, with a real downloader and a place search
// served on 127.0.0.1 from fixtures of the service's shape.
class tst_AddStationDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void addsThePlaceChosenToTheStationList();
    void thirtyPlacesOfOneNameShowWhereTheyLie();
    void namesTheStationByWhatTellsItApart_data();
    void namesTheStationByWhatTellsItApart();
    void aPlaceInTheListIsChosenNotAddedAgain();
    void saysWhyNoPlaceCame_data();
    void saysWhyNoPlaceCame();
    void escapeClosesAndEndsTheSearch();
    void textsCanBeReadAtAnyScaleAndScheme_data();
    void textsCanBeReadAtAnyScaleAndScheme();

private:
    // True when all the bytes were written. Empty entries write nothing and still succeed, as 0 ==
    // 0, which the rows without extra stations rely on. Entries must be numbered on from the four
    // stations of init(), so from 5.
    bool appendToList(const QByteArray &entries) const
    {
        QFile list(m_listPath);
        return list.open(QIODevice::Append) && list.write(entries) == entries.size();
    }

    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<ZdkCopy> m_zdk;
    std::unique_ptr<QTemporaryDir> m_data;
    // Lies inside m_data, so the list goes away with that folder in cleanup() and each test starts
    // from a new one.
    QString m_listPath;
};

void tst_AddStationDialog::init()
{
    // The server comes first, because the downloader's settings need its address.
    m_server = std::make_unique<TestHttpServer>();
    QVERIFY(m_server->port() != 0);
    m_zdk = downloaderFor(*m_server);
    QVERIFY(m_zdk->isValid());
    m_data = std::make_unique<QTemporaryDir>();
    m_listPath = m_data->filePath(QStringLiteral("Data/tpl.ini"));
    // QFile creates no folders, so Data must exist before the list in it is opened.
    QVERIFY(QDir(m_data->path()).mkdir(QStringLiteral("Data")));
    QFile list(m_listPath);
    QVERIFY(list.open(QIODevice::WriteOnly));
    // Keys count from 1, while readListNames(), readListField() and stationAdded() count from 0:
    // 1N is station 0, and the first station a test adds here is 4. The file is flushed and closed
    // when the function ends.
    list.write("[Main]\n1N=Brno-Kohoutovice\n1C=http://127.0.0.1:8642/zaznam/kohoutovice\n"
               "2N=Praha-Karlov\n2C=http://127.0.0.1:8642/zaznam/karlov\n"
               "3N=Sněžka\n3C=http://127.0.0.1:8642/zaznam/snezka\n"
               "4N=Ostrava-Poruba\n4C=http://127.0.0.1:8642/zaznam/poruba\n");
}

void tst_AddStationDialog::cleanup()
{
    m_zdk.reset();
    m_server.reset();
    m_data.reset();
}

void tst_AddStationDialog::addsThePlaceChosenToTheStationList()
{
    m_server->route(kSearchPath, 200, fixture(QStringLiteral("vsetin.json")), "application/json");
    AddStationDialog dialog(m_zdk->program(), m_listPath);
    QSignalSpy added(&dialog, &AddStationDialog::stationAdded);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *places = control<QListWidget>(&dialog, "placeList");
    auto *addButton = control<QPushButton>(&dialog, "addButton");
    // No place is found yet, so there is nothing to add.
    QVERIFY(!addButton->isEnabled());

    searchFor(dialog, QStringLiteral("Vsetín"));
    QTRY_COMPARE_WITH_TIMEOUT(places->count(), 2, 60000);
    // Coordinates are shown rounded to four decimals, with a decimal comma and no trailing zeros:
    // 49.33871 becomes 49,3387 and 18.00000 becomes 18.
    QCOMPARE(places->item(0)->text(),
             QStringLiteral("Vsetín – okres Vsetín, Zlínský kraj, Česko (49,3387° s. š., 17,9962° v. d.)"));
    QCOMPARE(places->item(1)->text(), QStringLiteral("Vsetín – Zlínský kraj, Česko (49,3333° s. š., 18° v. d.)"));
    QCOMPARE(statusText(dialog), QStringLiteral("Nalezená místa: 2. Vyberte jedno a přidejte ho tlačítkem „Přidat“."));

    // Two places of one name: each is named by its district, or its region.
    places->setCurrentRow(1);
    QTest::mouseClick(addButton, Qt::LeftButton);
    QCOMPARE(added.size(), 1);
    // The signal counts from 0, so 4 here is the station the status text calls the 5th.
    QCOMPARE(added.first(), (QVariantList{4, QStringLiteral("Vsetín (Zlínský kraj)")}));
    QCOMPARE(readListNames(m_listPath).value(4), QStringLiteral("Vsetín (Zlínský kraj)"));
    // The list keeps a decimal point where the shown line has a comma. A comma here would run into
    // the one between latitude and longitude.
    QCOMPARE(readListField(m_listPath, 4, u'C'), QStringLiteral("poloha:49.3333,18"));
    QCOMPARE(statusText(dialog),
             QStringLiteral("Stanice „Vsetín (Zlínský kraj)“ je přidána do seznamu stanic jako 5. v pořadí."));

    // Enter in the list adds the place there; it does not search again.
    places->setCurrentRow(0);
    places->setFocus();
    QTest::keyClick(places, Qt::Key_Return);
    QCOMPARE(added.size(), 2);
    // The district is called Vsetín as well, so the name keeps the word okres. The place lies
    // about 600 m from the one just added, too far to be taken for the same station.
    QCOMPARE(added.last(), (QVariantList{5, QStringLiteral("Vsetín (okres Vsetín)")}));
    QCOMPARE(readListField(m_listPath, 5, u'C'), QStringLiteral("poloha:49.3387,17.9962"));
    QCOMPARE(readListField(m_listPath, 5, u'P'), QStringLiteral("49.3387,17.9962"));
    // Still the single request of the first search, although Return was pressed a second time.
    QCOMPARE(m_server->requestedPaths().size(), 1);
    QVERIFY(dialog.isVisible());
}

void tst_AddStationDialog::namesTheStationByWhatTellsItApart_data()
{
    // The row is the index of the place in the answer, and moreStations is appended to the list
    // before the dialog opens.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("moreStations");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parameters");

    const QByteArray novaVes = fixture(QStringLiteral("nova-ves.json"));
    // A single place with a district. Its coordinates reach the list rounded: 49.46598 as 49.466
    // and 18.09248 as 18.0925.
    const QByteArray zubri = R"({"results":[{"id":3061366,"name":"Zubří","latitude":49.46598,"longitude":18.09248,)"
                             R"("feature_code":"PPL","country_code":"CZ","country":"Česko","admin1":"Zlínský kraj",)"
                             R"("admin2":"Okres Vsetín"}]})";
    QTest::newRow("one of thirty of one name") << novaVes << 0 << QByteArray() << "Nová Ves (Brno-venkov)"
                                               << "poloha:49.1197,16.3706";
    // The last place has no district, so its region has to tell it apart.
    QTest::newRow("one of thirty without a district") << novaVes << 29 << QByteArray() << "Nová Ves (Středočeský kraj)"
                                                      << "poloha:49.6542,14.2214";
    QTest::newRow("the only place, a name of its own") << zubri << 0 << QByteArray() << "Zubří"
                                                       << "poloha:49.466,18.0925";
    // The station has the name in small letters and lies far away: it makes the name ambiguous
    // without being taken for the same place.
    QTest::newRow("the only place, a station elsewhere of its name")
        << zubri << 0 << QByteArray("5N=zubří\n5C=poloha:50.1,15.2\n") << "Zubří (Vsetín)" << "poloha:49.466,18.0925";
}

// Many villages share a name: all thirty places come, each with its district
// and region, in a list that scrolls.
void tst_AddStationDialog::thirtyPlacesOfOneNameShowWhereTheyLie()
{
    m_server->route(kSearchPath, 200, fixture(QStringLiteral("nova-ves.json")), "application/json");
    AddStationDialog dialog(m_zdk->program(), m_listPath);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    searchFor(dialog, QStringLiteral("Nová Ves"));
    auto *places = control<QListWidget>(&dialog, "placeList");
    QTRY_COMPARE_WITH_TIMEOUT(places->count(), 30, 60000);
    QCOMPARE(places->item(0)->text(),
             QStringLiteral("Nová Ves – okres Brno-venkov, Jihomoravský kraj, Česko (49,1197° s. š., 16,3706° v. d.)"));
    QCOMPARE(places->item(28)->text(),
             QStringLiteral("Nová Ves – okres Most, Ústecký kraj, Česko (50,4656° s. š., 13,5539° v. d.)"));
    QCOMPARE(places->item(29)->text(), QStringLiteral("Nová Ves – Středočeský kraj, Česko (49,6542° s. š., 14,2214° v. d.)"));
    QCOMPARE(statusText(dialog), QStringLiteral("Nalezená místa: 30. Vyberte jedno a přidejte ho tlačítkem „Přidat“."));
    // A maximum above 0 means that the rows do not fit the viewport, so the check of the last row
    // below has something to prove.
    QVERIFY(places->verticalScrollBar()->maximum() > 0);
    // Selecting the last row has to scroll it into view; otherwise its rectangle would lie below
    // the viewport.
    places->setCurrentRow(29);
    QVERIFY(places->visualItemRect(places->item(29)).intersects(places->viewport()->rect()));
}

// The station added is named so that it can be told apart from the other
// places found and the list's stations.
void tst_AddStationDialog::namesTheStationByWhatTellsItApart()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, row);
    QFETCH(QByteArray, moreStations);
    QFETCH(QString, name);
    QFETCH(QString, parameters);
    QVERIFY(appendToList(moreStations));
    // Read after the extra stations are in and before the dialog adds its own. It is the index the
    // new station will get: 4 without extra stations, 5 with one.
    const int position = int(readListNames(m_listPath).size());
    m_server->route(kSearchPath, 200, answer, "application/json");

    AddStationDialog dialog(m_zdk->program(), m_listPath);
    QSignalSpy added(&dialog, &AddStationDialog::stationAdded);
    QVERIFY(searchAndAdd(dialog, row));
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.first(), (QVariantList{position, name}));
    QCOMPARE(readListNames(m_listPath).value(position), name);
    QCOMPARE(readListField(m_listPath, position, u'C'), parameters);
}

// A place the list has already (a station within about 100 m) is not added
// again: the dialog says where it is, and its station is the one chosen.
void tst_AddStationDialog::aPlaceInTheListIsChosenNotAddedAgain()
{
    // The second station is about 60 m from the first place found: 0.0004° of latitude is some 44
    // m, and 0.0005° of longitude some 36 m there. Zlín is far off and must not be the one picked.
    QVERIFY(appendToList("5N=Zlín\n5C=poloha:49.2269,17.669\n"
                         "6N=U babičky\n6C=poloha:49.1201,16.3701\n"));
    m_server->route(kSearchPath, 200, fixture(QStringLiteral("nova-ves.json")), "application/json");
    const QByteArray listBefore = fileBytes(m_listPath);

    AddStationDialog dialog(m_zdk->program(), m_listPath);
    QSignalSpy added(&dialog, &AddStationDialog::stationAdded);
    QVERIFY(searchAndAdd(dialog, 0));
    QCOMPARE(added.size(), 1);
    // The signal comes although nothing was added. It carries the index and the name of the
    // existing station, not the name of the place.
    QCOMPARE(added.first(), (QVariantList{5, QStringLiteral("U babičky")}));
    QCOMPARE(statusText(dialog), QStringLiteral("Místo „Nová Ves“ už v seznamu stanic je jako stanice „U babičky“ "
                                                "(6. v pořadí) a ta je teď vybraná."));
    QCOMPARE(fileBytes(m_listPath), listBefore);
}

void tst_AddStationDialog::saysWhyNoPlaceCame_data()
{
    QTest::addColumn<bool>("downloaderMissing");
    QTest::addColumn<QString>("message");

    QTest::newRow("no such place") << false
                                   << "Místo „Xyzzy“ se nenašlo, zkuste jiný tvar jména, například s diakritikou, "
                                      "bez předložky nebo jen jeho začátek.";
    // The %1 is filled in by the test, since the path depends on a folder that init() makes.
    QTest::newRow("no downloader") << true
                                   << "Program pro stahování „%1“ nebyl nalezen, "
                                      "zkontrolujte cestu k ZDK v Nastavení.";
}

void tst_AddStationDialog::saysWhyNoPlaceCame()
{
    QFETCH(bool, downloaderMissing);
    QFETCH(QString, message);
    m_server->route(kSearchPath, 200, fixture(QStringLiteral("nothing-found.json")), "application/json");
    // Nothing named zdk is put in the test's data folder, so this path leads to no program.
    const QString downloader = downloaderMissing ? m_data->filePath(QStringLiteral("zdk")) : m_zdk->program();
    const QByteArray listBefore = fileBytes(m_listPath);

    AddStationDialog dialog(downloader, m_listPath);
    QSignalSpy added(&dialog, &AddStationDialog::stationAdded);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    searchFor(dialog, QStringLiteral("Xyzzy"));
    // Just this row's text has a %1, and arg() warns about a text without one.
    if (downloaderMissing)
        message = message.arg(downloader);
    QTRY_COMPARE_WITH_TIMEOUT(statusText(dialog), message, 60000);
    QCOMPARE(control<QListWidget>(&dialog, "placeList")->count(), 0);
    QVERIFY(!control<QPushButton>(&dialog, "addButton")->isEnabled());
    // The name is there to be corrected.
    QCOMPARE(dialog.focusWidget(), control<QLineEdit>(&dialog, "placeNameEdit"));
    QCOMPARE(added.size(), 0);
    QCOMPARE(fileBytes(m_listPath), listBefore);
}

void tst_AddStationDialog::escapeClosesAndEndsTheSearch()
{
    // The request is left without an answer, so the search is still going when Escape comes.
    m_server->silence(kSearchPath);
    AddStationDialog dialog(m_zdk->program(), m_listPath);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    searchFor(dialog, QStringLiteral("Vsetín"));
    // Once the request has arrived the downloader is surely running. An Escape sent earlier could
    // come before it started, and the last check would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requestedPaths().size(), 1, 30000);
    QVERIFY(isRunning(m_zdk->program()));
    QCOMPARE(statusText(dialog), QStringLiteral("Hledám „Vsetín“…"));

    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Checked without waiting: the process must be gone by the time the key press has been
    // handled.
    QVERIFY(!isRunning(m_zdk->program()));
}

void tst_AddStationDialog::textsCanBeReadAtAnyScaleAndScheme_data()
{
    readability::addConditionColumns();
    readability::addCondition("cs_CZ.UTF-8", "2", false);
    readability::addCondition("cs_CZ.UTF-8", "1", true);
    readability::addCondition("C", "2", true);
}

void tst_AddStationDialog::textsCanBeReadAtAnyScaleAndScheme()
{
    readability::checkConditionInChild(kWalkVariable);
}

// Takes the place of the usual test main, so that one program serves both as the test and as the
// child that runs walk().
READABILITY_TEST_MAIN(tst_AddStationDialog, kWalkVariable, walk)

#include "tst_addstationdialog.moc"
