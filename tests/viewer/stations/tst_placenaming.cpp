/*
 * Checks the two texts made from a found place: placeLine(), which tells where it lies, and
 * stationNameFor(), the name its station gets. The results depend on the arguments alone, so the
 * rows need no window, server or file. A station's name gains a district or region in brackets
 * when another name equals it, and the rows fix which of the two is taken.
 */
#include "viewer/stations/PlaceNaming.h"

#include <QTest>

namespace {

// The coordinates are the same for each place, so one text of them serves all the rows. An empty
// district or region stands for a place that has none.
core::weather::Place place(const char *name, const char *district, const char *region, const char *country = "Česko")
{
    core::weather::Place found;
    found.name = name;
    found.latitude = 49.1197;
    found.longitude = 16.3706;
    found.countryCode = "CZ";
    found.country = country;
    found.district = district;
    found.region = region;
    return found;
}

} // namespace

// Lets a data column carry a Place and QFETCH read it back. The macro has to stand outside the
// namespaces.
Q_DECLARE_METATYPE(core::weather::Place)

class tst_PlaceNaming : public QObject
{
    Q_OBJECT
private slots:
    void shownWithDistrictAndRegion_data();
    void shownWithDistrictAndRegion();
    void namedWithItsDistrictWhenAmbiguous_data();
    void namedWithItsDistrictWhenAmbiguous();
};

void tst_PlaceNaming::shownWithDistrictAndRegion_data()
{
    QTest::addColumn<core::weather::Place>("found");
    QTest::addColumn<QString>("line");

    // The + binds tighter than <<, so this is joined to the line before the line goes into its
    // column.
    const QString at = QStringLiteral(" (49,1197° s. š., 16,3706° v. d.)");
    QTest::newRow("a district the service names with its word")
        << place("Nová Ves", "Okres Brno-venkov", "Jihomoravský kraj")
        << "Nová Ves – okres Brno-venkov, Jihomoravský kraj, Česko" + at;
    QTest::newRow("a district without the word")
        << place("Neudorf", "Landkreis Harz", "Sachsen-Anhalt", "Německo")
        << "Neudorf – Landkreis Harz, Sachsen-Anhalt, Německo" + at;
    QTest::newRow("no district") << place("Vsetín", "", "Zlínský kraj") << "Vsetín – Zlínský kraj, Česko" + at;
    // Equal names of district and region are shown once.
    QTest::newRow("the district is the region") << place("Praha", "Hlavní město Praha", "Hlavní město Praha")
                                                << "Praha – Hlavní město Praha, Česko" + at;
}

void tst_PlaceNaming::shownWithDistrictAndRegion()
{
    QFETCH(core::weather::Place, found);
    QFETCH(QString, line);
    QCOMPARE(placeLine(found), line);
}

void tst_PlaceNaming::namedWithItsDistrictWhenAmbiguous_data()
{
    QTest::addColumn<core::weather::Place>("found");
    QTest::addColumn<QStringList>("otherNames");
    QTest::addColumn<QString>("name");

    const core::weather::Place novaVes = place("Nová Ves", "Okres Brno-venkov", "Jihomoravský kraj");
    // Whole names are compared: "Nová Ves u Brna" just begins with the name and does not make it
    // ambiguous.
    QTest::newRow("a name of its own") << novaVes << QStringList{"Vsetín", "Nová Ves u Brna"} << "Nová Ves";
    QTest::newRow("another place found has it") << novaVes << QStringList{"Nová Ves", "Vsetín"}
                                                << "Nová Ves (Brno-venkov)";
    QTest::newRow("a station of the list has it, in capitals")
        << novaVes << QStringList{"NOVÁ VES"} << "Nová Ves (Brno-venkov)";
    // Without the word okres the name would be "Vsetín (Vsetín)", which tells nothing apart.
    QTest::newRow("a district of its own name") << place("Vsetín", "Okres Vsetín", "Zlínský kraj")
                                                << QStringList{"Vsetín"} << "Vsetín (okres Vsetín)";
    QTest::newRow("no district: the region") << place("Nová Ves", "", "Středočeský kraj") << QStringList{"Nová Ves"}
                                             << "Nová Ves (Středočeský kraj)";
    // With nothing to add, the name stays as it is, even though another has it.
    QTest::newRow("neither: the name alone") << place("Nová Ves", "", "") << QStringList{"Nová Ves"} << "Nová Ves";
}

void tst_PlaceNaming::namedWithItsDistrictWhenAmbiguous()
{
    QFETCH(core::weather::Place, found);
    QFETCH(QStringList, otherNames);
    QFETCH(QString, name);
    QCOMPARE(stationNameFor(found, otherNames), name);
}

QTEST_APPLESS_MAIN(tst_PlaceNaming)
#include "tst_placenaming.moc"
