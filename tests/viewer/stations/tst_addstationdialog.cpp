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
#include <QSignalSpy>
#include <cstdio>
#include <memory>

namespace {

const char *const kWalkVariable = "OVZ_ADD_STATION_WALK";
const QString kSearchPath = QStringLiteral("/v1/search");

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A downloader of its own whose place search asks the server.
std::unique_ptr<ZdkCopy> downloaderFor(const TestHttpServer &server)
{
    auto zdk = std::make_unique<ZdkCopy>();
    zdk->writeSettings(
        {{QStringLiteral("Program"), QStringLiteral("Ovzdušák2")},
         {QStringLiteral("PlaceSearchAddress"), server.url(kSearchPath + QStringLiteral("?name={name}"))}});
    return zdk;
}

// Types a name and presses Enter, as a user searches.
void searchFor(AddStationDialog &dialog, const QString &name)
{
    auto *nameEdit = control<QLineEdit>(&dialog, "placeNameEdit");
    nameEdit->setFocus();
    // Letters beyond ASCII come as text, as from a keyboard layout that has them.
    for (const QChar letter : name)
        QTest::sendKeyEvent(QTest::Click, nameEdit, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    QTest::keyClick(nameEdit, Qt::Key_Return);
}

QString statusText(AddStationDialog &dialog)
{
    return control<QLabel>(&dialog, "searchStatusLabel")->text();
}

// In the child process: the dialog with places found, then with a long
// problem, each walked for texts that cannot be read.
int walk()
{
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
    void saysWhyNoPlaceCame_data();
    void saysWhyNoPlaceCame();
    void escapeClosesAndEndsTheSearch();
    void textsCanBeReadAtAnyScaleAndScheme_data();
    void textsCanBeReadAtAnyScaleAndScheme();

private:
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<ZdkCopy> m_zdk;
    std::unique_ptr<QTemporaryDir> m_data;
    QString m_listPath;
};

void tst_AddStationDialog::init()
{
    m_server = std::make_unique<TestHttpServer>();
    QVERIFY(m_server->port() != 0);
    m_zdk = downloaderFor(*m_server);
    QVERIFY(m_zdk->isValid());
    m_data = std::make_unique<QTemporaryDir>();
    m_listPath = m_data->filePath(QStringLiteral("Data/tpl.ini"));
    QVERIFY(QDir(m_data->path()).mkdir(QStringLiteral("Data")));
    QFile list(m_listPath);
    QVERIFY(list.open(QIODevice::WriteOnly));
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
    QVERIFY(!addButton->isEnabled());

    searchFor(dialog, QStringLiteral("Vsetín"));
    QTRY_COMPARE_WITH_TIMEOUT(places->count(), 2, 60000);
    QCOMPARE(places->item(0)->text(), QStringLiteral("Vsetín – Zlínský kraj, Česko (49,3387° s. š., 17,9962° v. d.)"));
    QCOMPARE(places->item(1)->text(), QStringLiteral("Vsetín – Zlínský kraj, Česko (49,3333° s. š., 18° v. d.)"));
    QCOMPARE(statusText(dialog), QStringLiteral("Nalezená místa: 2. Vyberte jedno a přidejte ho tlačítkem „Přidat“."));

    places->setCurrentRow(1);
    QTest::mouseClick(addButton, Qt::LeftButton);
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.first(), (QVariantList{4, QStringLiteral("Vsetín")}));
    QCOMPARE(readListNames(m_listPath).value(4), QStringLiteral("Vsetín"));
    QCOMPARE(readListField(m_listPath, 4, u'C'), QStringLiteral("poloha:49.3333,18"));
    QCOMPARE(statusText(dialog), QStringLiteral("Stanice „Vsetín“ je přidána do seznamu stanic jako 5. v pořadí."));

    // Enter in the list adds the place there; it does not search again.
    places->setCurrentRow(0);
    places->setFocus();
    QTest::keyClick(places, Qt::Key_Return);
    QCOMPARE(added.size(), 2);
    QCOMPARE(added.last(), (QVariantList{5, QStringLiteral("Vsetín")}));
    QCOMPARE(readListField(m_listPath, 5, u'C'), QStringLiteral("poloha:49.3387,17.9962"));
    QCOMPARE(readListField(m_listPath, 5, u'P'), QStringLiteral("49.3387,17.9962"));
    QCOMPARE(m_server->requestedPaths().size(), 1);
    QVERIFY(dialog.isVisible());
}

void tst_AddStationDialog::saysWhyNoPlaceCame_data()
{
    QTest::addColumn<bool>("downloaderMissing");
    QTest::addColumn<QString>("message");

    QTest::newRow("no such place") << false
                                   << "Místo „Xyzzy“ se nenašlo. Zkuste jiný tvar jména, například s diakritikou, "
                                      "bez předložky nebo jen jeho začátek.";
    QTest::newRow("no downloader") << true
                                   << "Program pro stahování „%1“ nebyl nalezen. "
                                      "Zkontrolujte cestu k ZDK v Nastavení.";
}

void tst_AddStationDialog::saysWhyNoPlaceCame()
{
    QFETCH(bool, downloaderMissing);
    QFETCH(QString, message);
    m_server->route(kSearchPath, 200, fixture(QStringLiteral("nothing-found.json")), "application/json");
    const QString downloader = downloaderMissing ? m_data->filePath(QStringLiteral("zdk")) : m_zdk->program();
    const QByteArray listBefore = fileBytes(m_listPath);

    AddStationDialog dialog(downloader, m_listPath);
    QSignalSpy added(&dialog, &AddStationDialog::stationAdded);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    searchFor(dialog, QStringLiteral("Xyzzy"));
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
    m_server->silence(kSearchPath);
    AddStationDialog dialog(m_zdk->program(), m_listPath);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    searchFor(dialog, QStringLiteral("Vsetín"));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requestedPaths().size(), 1, 30000);
    QVERIFY(isRunning(m_zdk->program()));
    QCOMPARE(statusText(dialog), QStringLiteral("Hledám „Vsetín“…"));

    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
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

READABILITY_TEST_MAIN(tst_AddStationDialog, kWalkVariable, walk)

#include "tst_addstationdialog.moc"
