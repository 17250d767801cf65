#include "core/warnings/OrpMap.h"

#include <QTest>
#include <cmath>

using core::warnings::OrpMap;

namespace {

// The table that ships with the program.
const OrpMap &shippedMap()
{
    static const auto reading = OrpMap::readFile(ORP_TABLE_FILE);
    if (!reading.map)
        qFatal("%s", reading.problem.c_str());
    return *reading.map;
}

QString orpShown(const OrpMap &map, double latitude, double longitude)
{
    const auto *orp = map.orpAt(latitude, longitude);
    return orp ? QString::fromStdString(orp->code + ' ' + orp->name) : QStringLiteral("none");
}

} // namespace

class tst_OrpMap : public QObject
{
    Q_OBJECT

private slots:
    void placesFindTheirOrp_data();
    void placesFindTheirOrp();
    void theTableHoldsEveryOrpOnce();
    void holesAndSeparatePartsCount_data();
    void holesAndSeparatePartsCount();
    void refusesABrokenTable_data();
    void refusesABrokenTable();
};

void tst_OrpMap::placesFindTheirOrp_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("orp");

    // The codes are the warnings' own (CISORP), not the boundary data's.
    QTest::newRow("Praha") << 50.0755 << 14.4378 << "1100 Praha";
    QTest::newRow("Děčín") << 50.7736 << 14.1962 << "4202 Děčín";
    QTest::newRow("Brno") << 49.1951 << 16.6068 << "6203 Brno";
    QTest::newRow("Brno-Líšeň, inside Brno's eastern boundary") << 49.2075 << 16.6880 << "6203 Brno";
    QTest::newRow("Šlapanice, outside it") << 49.1687 << 16.7273 << "6216 Šlapanice";
    QTest::newRow("Praha-Zbraslav, inside Praha's southern boundary") << 49.9757 << 14.3934 << "1100 Praha";
    QTest::newRow("Černošice, outside it") << 49.9601 << 14.3196 << "2105 Černošice";
    QTest::newRow("a part of Ostrov enclosed by Karlovy Vary") << 50.2320 << 13.0010 << "4106 Ostrov";
    QTest::newRow("Karlovy Vary around it") << 50.2319 << 12.8720 << "4103 Karlovy Vary";
    QTest::newRow("airport LKPR") << 50.1008 << 14.2600 << "1100 Praha";
    QTest::newRow("airport LKTB") << 49.1514 << 16.6939 << "6203 Brno";
    QTest::newRow("airport LKPD") << 50.0135 << 15.7386 << "5309 Pardubice";
    QTest::newRow("Vienna") << 48.2082 << 16.3738 << "none";
    QTest::newRow("Dresden") << 51.0504 << 13.7373 << "none";
    QTest::newRow("Katowice") << 50.2649 << 19.0238 << "none";
    QTest::newRow("south of the country, at its longitude") << 47.9 << 15.0 << "none";
    QTest::newRow("zero, zero") << 0.0 << 0.0 << "none";
    QTest::newRow("not a number") << std::nan("") << 15.0 << "none";
}

void tst_OrpMap::placesFindTheirOrp()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, orp);
    QCOMPARE(orpShown(shippedMap(), latitude, longitude), orp);
}

void tst_OrpMap::theTableHoldsEveryOrpOnce()
{
    QCOMPARE(shippedMap().size(), std::size_t(206));
}

// A square ORP with a square hole that another fills, and one of two parts.
void tst_OrpMap::holesAndSeparatePartsCount_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("orp");

    QTest::newRow("in the ring") << 50.05 << 15.05 << "1001 Prstenec";
    QTest::newRow("in its hole") << 50.5 << 15.5 << "1002 Jádro";
    QTest::newRow("in the second part") << 50.5 << 17.5 << "1003 Dvojice";
    QTest::newRow("between the parts") << 50.5 << 16.5 << "none";
    QTest::newRow("in the first part") << 50.5 << 16.05 << "1003 Dvojice";
}

void tst_OrpMap::holesAndSeparatePartsCount()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, orp);
    const auto reading = OrpMap::read("# zkušební\n"
                                      "orp 1001 Prstenec\n"
                                      "ring 50,15 50,16 51,16 51,15 50,15\n"
                                      "ring 50.2,15.2 50.2,15.8 50.8,15.8 50.8,15.2\n"
                                      "orp 1002 Jádro\n"
                                      "ring 50.2,15.2 50.2,15.8 50.8,15.8 50.8,15.2 50.2,15.2\n"
                                      "\n"
                                      "orp 1003 Dvojice\n"
                                      "ring 50,16 50,16.1 51,16.1 51,16\n"
                                      "ring 50,17 50,18 51,18 51,17\n");
    QVERIFY2(reading.map, reading.problem.c_str());
    QCOMPARE(orpShown(*reading.map, latitude, longitude), orp);
}

void tst_OrpMap::refusesABrokenTable_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("problem");

    QTest::newRow("empty") << QByteArray("# jen poznámka\n") << "je prázdná.";
    QTest::newRow("a boundary before its ORP")
        << QByteArray("ring 50,15 50,16 51,16\norp 1001 A\n") << "na řádku 1 je hranice dřív než ORP, ke které patří.";
    QTest::newRow("an ORP without a name") << QByteArray("orp 1001\n") << "na řádku 1 není kód a název ORP.";
    QTest::newRow("a code of letters") << QByteArray("orp Brno Brno\n") << "na řádku 1 není kód a název ORP.";
    QTest::newRow("a coordinate that is no number")
        << QByteArray("orp 1001 A\nring 50,15 50,x 51,16\n") << "na řádku 2 je chybná souřadnice.";
    QTest::newRow("a latitude past the pole")
        << QByteArray("orp 1001 A\nring 50,15 91,15 51,16\n") << "na řádku 2 je chybná souřadnice.";
    QTest::newRow("a boundary of two points")
        << QByteArray("orp 1001 A\nring 50,15 51,16\n") << "na řádku 2 má hranice méně než tři body.";
    QTest::newRow("an unknown line") << QByteArray("orp 1001 A\nring 50,15 50,16 51,16\nkruh 1\n")
                                     << "na řádku 3 je neznámý údaj.";
    QTest::newRow("an ORP without a boundary")
        << QByteArray("orp 1001 A\nring 50,15 50,16 51,16\norp 1002 Bez\n") << "ORP Bez nemá hranici.";
}

void tst_OrpMap::refusesABrokenTable()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, problem);
    const auto reading = OrpMap::read(table.toStdString());
    QVERIFY(!reading.map);
    QCOMPARE(QString::fromStdString(reading.problem),
             QStringLiteral("Tabulku hranic obcí s rozšířenou působností nelze přečíst: ") + problem);
}

QTEST_APPLESS_MAIN(tst_OrpMap)
#include "tst_orpmap.moc"
