/*
 * Checks the zone offsets that TimeZone finds from zone files and PosixZoneRule from a rule text.
 * Offsets are seconds east of UTC, asked for at UTC moments, mostly right at a change or a second
 * before it. Some tests read the zone database of the system and need it installed; others build a
 * minimal zone file in memory, so that the rule alone decides. The last two tests make sure that
 * damaged files and unusable names give no zone at all.
 */
#include "core/zone/PosixZoneRule.h"
#include "core/zone/TimeZone.h"

#include "../UtcMoments.h"

#include <QFile>
#include <QTest>

using namespace std::chrono;
using core::zone::PosixZoneRule;
using core::zone::TimeZone;

namespace {

// Starts from a QByteArray so that each + appends a byte; adding the chars alone would sum them as
// integers.
QByteArray bigEndian(quint32 value)
{
    return QByteArray(1, char(value >> 24)) + char(value >> 16) + char(value >> 8) + char(value);
}

// A zone file that lists no change and leaves every time to its rule, as
// the slim files of the zone database do for years past their last listed change.
QByteArray ruleOnlyZoneFile(const QByteArray &rule)
{
    // The last two counts announce one time type and four characters of names, matching the data
    // below; the four zeros include the number of changes.
    const QByteArray counts = bigEndian(0) + bigEndian(0) + bigEndian(0) + bigEndian(0) + bigEndian(1) + bigEndian(4);
    const QByteArray header = QByteArray("TZif2") + QByteArray(15, '\0') + counts;
    // The only type: 3600 s, no daylight time, name at index 0. The length 4 takes in the zero
    // byte that ends "CET".
    const QByteArray data = bigEndian(3600) + '\0' + '\0' + QByteArray("CET", 4);
    // A version 2 file repeats its header and data with wider times. Nothing here lists a time, so
    // the same bytes serve both blocks; the rule follows between newlines.
    return header + data + header + data + '\n' + rule + '\n';
}

QByteArray systemZoneFile(const char *name)
{
    QFile file(QStringLiteral("/usr/share/zoneinfo/") + QLatin1String(name));
    // Stops the run instead of returning nothing: an empty file cut short is still empty, so the
    // damaged-file rows would pass without testing their cuts.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the zone database lacks %s", name);
    return file.readAll();
}

} // namespace

class tst_TimeZone : public QObject
{
    Q_OBJECT

private slots:
    void offsetsAcrossChanges_data();
    void offsetsAcrossChanges();
    void wallClockOfTheRepeatedHour();
    void ruleAlone_data();
    void ruleAlone();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void onlyZoneNamesAreLookedUp_data();
    void onlyZoneNamesAreLookedUp();
};

// The expected offsets are the zone database's own, as zdump prints them.
void tst_TimeZone::offsetsAcrossChanges_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<int>("offset");

    // Central Europe changes at 01:00 UTC. The offset must switch at exactly that second, hence
    // the pairs of rows.
    QTest::newRow("Prague, a second before spring's change") << "Europe/Prague" << "2024-03-31 00:59:59" << 3600;
    QTest::newRow("Prague, at spring's change") << "Europe/Prague" << "2024-03-31 01:00:00" << 7200;
    QTest::newRow("Prague, a second before autumn's change") << "Europe/Prague" << "2024-10-27 00:59:59" << 7200;
    QTest::newRow("Prague, at autumn's change") << "Europe/Prague" << "2024-10-27 01:00:00" << 3600;
    // The file's rule would give 7200 in any July, so this shows that it is not applied to years
    // before the listed changes.
    QTest::newRow("Prague in 1970, before daylight time") << "Europe/Prague" << "1970-07-01 12:00:00" << 3600;
    // Past the changes the file lists (2037): the file's rule decides.
    QTest::newRow("Prague by its rule, before spring 2040") << "Europe/Prague" << "2040-03-25 00:59:59" << 3600;
    QTest::newRow("Prague by its rule, spring 2040") << "Europe/Prague" << "2040-03-25 01:00:00" << 7200;
    QTest::newRow("Prague by its rule, autumn 2040") << "Europe/Prague" << "2040-10-28 01:00:00" << 3600;
    QTest::newRow("New York, at spring's change") << "America/New_York" << "2024-03-10 07:00:00" << -14400;
    // 16:00 UTC is 03:00 summer time on the 7th, when Sydney goes back to 36000. The southern year
    // runs the other way round: April ends daylight time.
    QTest::newRow("Sydney, its autumn in April") << "Australia/Sydney" << "2024-04-06 16:00:00" << 36000;
    QTest::newRow("Sydney, its spring in October") << "Australia/Sydney" << "2024-10-05 16:00:00" << 39600;
    QTest::newRow("UTC") << "UTC" << "2024-07-01 12:00:00" << 0;
}

void tst_TimeZone::offsetsAcrossChanges()
{
    QFETCH(QString, zone);
    QFETCH(QString, moment);
    QFETCH(int, offset);

    const auto named = TimeZone::named(zone.toStdString());
    QVERIFY(named);
    QCOMPARE(named->offsetAt(utc(moment)), offset);
}

// Both moments read 02:30 on the clock, the first at +2 h and the second at +1 h, so only the
// offset tells them apart.
void tst_TimeZone::wallClockOfTheRepeatedHour()
{
    const auto prague = TimeZone::named("Europe/Prague");
    QVERIFY(prague);
    const auto first = prague->local(utc("2024-10-27 00:30:00"));
    const auto second = prague->local(utc("2024-10-27 01:30:00"));
    QCOMPARE(first.hour, 2);
    QCOMPARE(second.hour, 2);
    QCOMPARE(first.minute, 30);
    QCOMPARE(first.offsetSeconds - second.offsetSeconds, 3600);
    QVERIFY(first.date == year_month_day(2024y / October / 27));
    QCOMPARE(first.weekday, Sunday);
    // Just before midnight UTC, the place is already in the next day.
    const auto nextDay = prague->local(utc("2024-12-31 23:30:00"));
    QVERIFY(nextDay.date == year_month_day(2025y / January / 1));
    QCOMPARE(nextDay.hour, 0);
}

// A rule's sign counts west of Greenwich, so CET-1 means +3600. M3.5.0 is the last Sunday of
// March, and a change without a time comes at 02:00 local time: 01:00 UTC here. The autumn change
// at 03:00 summer time is 01:00 UTC as well.
void tst_TimeZone::ruleAlone_data()
{
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<int>("offset");

    QTest::newRow("central Europe in winter") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3") << "2024-01-15 12:00:00"
                                              << 3600;
    QTest::newRow("central Europe at spring's change")
        << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3") << "2024-03-31 01:00:00" << 7200;
    QTest::newRow("central Europe a second before autumn's change")
        << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3") << "2024-10-27 00:59:59" << 7200;
    QTest::newRow("central Europe at autumn's change")
        << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3") << "2024-10-27 01:00:00" << 3600;
    // The second Sunday of March 2024 is the 10th, and 02:00 at five hours west is 07:00 UTC.
    QTest::newRow("the second Sunday, west of Greenwich")
        << QByteArray("EST5EDT,M3.2.0,M11.1.0") << "2024-03-10 07:00:00" << -14400;
    QTest::newRow("the first Sunday, west of Greenwich, in autumn")
        << QByteArray("EST5EDT,M3.2.0,M11.1.0") << "2024-11-03 06:00:00" << -18000;
    // Daylight time starts in October and ends in April, so a plain "between start and end" check
    // would fail in January.
    QTest::newRow("southern summer spans the new year")
        << QByteArray("AEST-10AEDT,M10.1.0,M4.1.0/3") << "2024-01-01 00:00:00" << 39600;
    QTest::newRow("southern winter") << QByteArray("AEST-10AEDT,M10.1.0,M4.1.0/3") << "2024-07-01 00:00:00"
                                     << 36000;
    // The brackets allow digits and a sign in the name. 5:30 is 5 × 3600 + 30 × 60 = 19800 s.
    QTest::newRow("a quoted name and no daylight time") << QByteArray("<+0530>-5:30") << "2024-07-01 00:00:00"
                                                        << 19800;
}

// Asks the parsed rule and a zone file ending in it. The file's only time type says 3600, so rows
// with another offset prove that the rule was used.
void tst_TimeZone::ruleAlone()
{
    QFETCH(QByteArray, rule);
    QFETCH(QString, moment);
    QFETCH(int, offset);

    const auto parsed = PosixZoneRule::parse(rule.toStdString());
    QVERIFY(parsed);
    QCOMPARE(parsed->offsetAt(utc(moment)), offset);
    // The same rule at the end of a zone file with no changes listed.
    const auto zone = TimeZone::fromZoneFile(ruleOnlyZoneFile(rule).toStdString());
    QVERIFY(zone);
    QCOMPARE(zone->offsetAt(utc(moment)), offset);
}

void tst_TimeZone::damagedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("file");

    const QByteArray prague = systemZoneFile("Europe/Prague");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a zone file") << QByteArray("# tzdata\nZone Europe/Prague 1:00 EU CE%sT\n");
    // The header is 44 bytes long, so 30 bytes end within it.
    QTest::newRow("cut in its header") << prague.left(30);
    QTest::newRow("cut in its changes") << prague.left(600);
    // Turns the type count from 1 to 0 in both headers. The following count of 4 is part of the
    // pattern so that no other byte of value 1 is hit.
    QTest::newRow("no time types") << ruleOnlyZoneFile("CET-1").replace(QByteArray(1, '\x01') + bigEndian(4), QByteArray(1, '\0') + bigEndian(4));
    // 200000 s is more than 55 hours. The rule itself is valid, so the refusal must come from the
    // time type.
    QTest::newRow("an offset no place keeps") << ruleOnlyZoneFile("CET-1").replace(bigEndian(3600), bigEndian(200000));
}

void tst_TimeZone::damagedFilesAreRefused()
{
    QFETCH(QByteArray, file);
    QVERIFY(!TimeZone::fromZoneFile(file.toStdString()));
}

void tst_TimeZone::onlyZoneNamesAreLookedUp_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("empty") << "";
    QTest::newRow("a zone that is none") << "Europe/Atlantis";
    QTest::newRow("up out of the database") << "../../etc/passwd";
    QTest::newRow("an absolute path") << "/etc/localtime";
    // This path exists, but it is a directory and holds no zone data itself.
    QTest::newRow("a folder of the database") << "Europe";
}

void tst_TimeZone::onlyZoneNamesAreLookedUp()
{
    QFETCH(QString, name);
    QVERIFY(!TimeZone::named(name.toStdString()));
}

QTEST_GUILESS_MAIN(tst_TimeZone)
#include "tst_timezone.moc"
