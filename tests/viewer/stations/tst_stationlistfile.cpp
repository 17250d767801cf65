#include "viewer/stations/StationListFile.h"

#include "viewer/program/ListFiles.h"

#include "platform/Error.h"
#include "core/text/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray cp1250(const QString &text)
{
    return QByteArray::fromStdString(core::encode(text.toStdString(), core::TextEncoding::Windows1250));
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QByteArray kFourStations = "; Seznam ovzdušáků: nN je název stanice, nC parametry pro ZDK.\n"
                                 "[Main]\n"
                                 "1N=Brno-Kohoutovice\n1C=http://127.0.0.1:8642/zaznam/kohoutovice\n"
                                 "2N=Praha-Karlov\n2C=http://127.0.0.1:8642/zaznam/karlov\n"
                                 "3N=Sněžka\n3C=http://127.0.0.1:8642/zaznam/snezka\n"
                                 "4N=Ostrava-Poruba\n4C=http://127.0.0.1:8642/zaznam/poruba\n"
                                 "\n[Jine]\nklic=hodnota\n";

} // namespace

class tst_StationListFile : public QObject
{
    Q_OBJECT
private slots:
    void appendsAfterTheLastShownName_data();
    void appendsAfterTheLastShownName();
    void aListInItsCodePageStaysInIt();
    void aPlaceAddedNamesWhereItLies();
    void refusesWhatWouldSpoilTheList_data();
    void refusesWhatWouldSpoilTheList();
};

void tst_StationListFile::appendsAfterTheLastShownName_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QStringList>("names");

    const QString vsetinEntry = QStringLiteral("5N=Vsetín\n5C=poloha:49.3387,17.9962\n");
    QByteArray fourAndVsetin = kFourStations;
    fourAndVsetin.insert(fourAndVsetin.indexOf("\n[Jine]"), vsetinEntry.toUtf8());
    QTest::newRow("four stations, a comment and another section")
        << kFourStations << 5 << fourAndVsetin
        << QStringList{"Brno-Kohoutovice", "Praha-Karlov", "Sněžka", "Ostrava-Poruba", "Vsetín"};
    // The list ends at the gap: the new entry takes it, and the entry after it
    // shows again.
    QTest::newRow("a gap after the second name")
        << QByteArray("[Main]\n1N=A\n1C=a\n2N=B\n2C=b\n4N=D\n4C=d\n") << 3
        << QByteArray("[Main]\n1N=A\n1C=a\n2N=B\n2C=b\n4N=D\n4C=d\n3N=Vsetín\n3C=poloha:49.3387,17.9962\n")
        << QStringList{"A", "B", "Vsetín", "D"};
    QTest::newRow("an empty name ends the list")
        << QByteArray("[Main]\n1N=A\n1C=a\n2N=\n2C=stale\n") << 2
        << QByteArray("[Main]\n1N=A\n1C=a\n2N=Vsetín\n2C=poloha:49.3387,17.9962\n") << QStringList{"A", "Vsetín"};
    QTest::newRow("Windows line breaks") << QByteArray("[Main]\r\n1N=A\r\n1C=a\r\n") << 2
                                         << QByteArray(
                                                "[Main]\r\n1N=A\r\n1C=a\r\n2N=Vsetín\r\n2C=poloha:49.3387,17.9962\r\n")
                                         << QStringList{"A", "Vsetín"};
    QTest::newRow("no Main section yet") << QByteArray("; prázdný seznam\n") << 1
                                         << QByteArray("; prázdný seznam\n\n[Main]\n1N=Vsetín\n"
                                                       "1C=poloha:49.3387,17.9962\n")
                                         << QStringList{"Vsetín"};
    QTest::newRow("a missing file") << QByteArray() << 1 << QByteArray("[Main]\n1N=Vsetín\n1C=poloha:49.3387,17.9962\n")
                                    << QStringList{"Vsetín"};
}

void tst_StationListFile::appendsAfterTheLastShownName()
{
    QFETCH(QByteArray, before);
    QFETCH(int, number);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, names);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Data/tpl.ini"));
    // Without a list there is no Data folder either: it is made.
    if (!before.isEmpty()) {
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Data")));
        QVERIFY(write(path, before));
    }
    StationListFile list(path);
    QCOMPARE(list.nextNumber(), number);
    QCOMPARE(list.append(QStringLiteral("Vsetín"), QStringLiteral("poloha:49.3387,17.9962")), number);
    QCOMPARE(read(path), after);
    QCOMPARE(readListNames(path), names);
    QCOMPARE(readListField(path, number - 1, u'C'), QStringLiteral("poloha:49.3387,17.9962"));
}

// A list written in the Windows code page stays in it, while the code page
// can hold the new name; a name it cannot hold moves the list to UTF-8, and
// the names already in it read as before.
void tst_StationListFile::aListInItsCodePageStaysInIt()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tpl.ini"));
    const QString before = QStringLiteral("[Main]\n1N=Sněžka\n1C=http://127.0.0.1:8642/zaznam/snezka\n");
    QVERIFY(write(path, cp1250(before)));

    StationListFile list(path);
    QCOMPARE(list.append(QStringLiteral("Vsetín"), QStringLiteral("poloha:49.3387,17.9962")), 2);
    QCOMPARE(read(path), cp1250(before + QStringLiteral("2N=Vsetín\n2C=poloha:49.3387,17.9962\n")));

    QCOMPARE(list.append(QStringLiteral("Tōkyō"), QStringLiteral("poloha:35.6895,139.6917")), 3);
    QCOMPARE(read(path),
             (before
              + QStringLiteral("2N=Vsetín\n2C=poloha:49.3387,17.9962\n"
                               "3N=Tōkyō\n3C=poloha:35.6895,139.6917\n"))
                 .toUtf8());
    QCOMPARE(readListNames(path), (QStringList{"Sněžka", "Vsetín", "Tōkyō"}));
}

// Its parameters give the place to the downloader, its key nP to every part
// that asks where a station lies; the entries before it keep theirs.
void tst_StationListFile::aPlaceAddedNamesWhereItLies()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tpl.ini"));
    QVERIFY(write(path, "[Main]\n1N=Sněžka\n1C=metar:LKPR\n1P=50.7359,15.7397\n"));

    QCOMPARE(StationListFile(path).appendPlace(QStringLiteral("Vsetín"), {49.33871, -17.99624}), 2);
    QCOMPARE(read(path), QByteArray("[Main]\n1N=Sněžka\n1C=metar:LKPR\n1P=50.7359,15.7397\n"
                                    "2N=Vsetín\n2C=poloha:49.3387,-17.9962\n2P=49.3387,-17.9962\n"));
    QCOMPARE(placeFromText(readListField(path, 1, u'P')), StationPlace({49.3387, -17.9962}));
}

void tst_StationListFile::refusesWhatWouldSpoilTheList_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dataIsAFile");
    QTest::addColumn<QString>("message");

    QTest::newRow("an empty name") << " \t " << false << "A station without a name would end the list";
    QTest::newRow("a list that cannot be written") << "Vsetín" << true << "Unable to write to";
}

void tst_StationListFile::refusesWhatWouldSpoilTheList()
{
    QFETCH(QString, name);
    QFETCH(bool, dataIsAFile);
    QFETCH(QString, message);

    QTemporaryDir folder;
    const QString data = folder.filePath(QStringLiteral("Data"));
    if (dataIsAFile)
        QVERIFY(write(data, "not a folder"));
    else
        QVERIFY(QDir().mkpath(data));
    const QString path = data + QStringLiteral("/tpl.ini");
    if (!dataIsAFile)
        QVERIFY(write(path, "[Main]\n1N=A\n1C=a\n"));
    const QByteArray before = read(path);

    try {
        StationListFile(path).append(name, QStringLiteral("poloha:49.3387,17.9962"));
        QFAIL("the station was added");
    } catch (const platform::Error &error) {
        QVERIFY2(error.message().startsWith(message), qPrintable(error.message()));
    }
    QCOMPARE(read(path), before);
}

QTEST_GUILESS_MAIN(tst_StationListFile)
#include "tst_stationlistfile.moc"
