/*
 * Checks how ProfileFile reads and writes ini files, comparing both the values it returns and the
 * exact bytes it leaves on disk. Reading tests run on fixture files kept in two encodings and
 * compare against defaults chosen to differ from stored values. Writing tests mostly lay down
 * known bytes with store() or copy a fixture, write through ProfileFile, then look at the raw file
 * with contents() or read the value back. The last group covers paths that cannot be written or
 * read, where a write must raise an Error and a read must fall back to the default.
 */
#include "platform/Error.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace platform;

namespace {

// Returns the raw bytes with no decoding, so encoding and line breaks can be compared exactly. A
// file that cannot be opened gives an empty array, the same as an empty file.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is opened without text mode, so "\r\n" and code page bytes land on disk as given. It is
// closed when the helper returns, so the bytes are there for the ProfileFile made next. A failed
// QVERIFY marks the test as failed but leaves only this helper, not the test that called it.
void store(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class tst_ProfileFile : public QObject
{
    Q_OBJECT
private slots:
    void readsTexts_data();
    void readsTexts();
    void readsIntegersAndBooleans_data();
    void readsIntegersAndBooleans();
    void missingFileGivesDefaults();
    void longTextsAreCut();

    void writeReplacesOneValueAndKeepsTheRest();
    void writeAddsKeysAndSections();
    void writeCreatesAMissingFile();
    void writeKeepsTheFileEncoding_data();
    void writeKeepsTheFileEncoding();
    void codePageBytesThatFormUtf8MoveTheFileToUtf8();
    void writeKeepsPermissionsAndLineBreaks();
    void failedWriteRaises_data();
    void failedWriteRaises();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void onlyRegularFilesWithinTheSizeAreRead_data();
    void onlyRegularFilesWithinTheSizeAreRead();

private:
    // One folder serves the whole run, because Qt Test calls every slot on the same object. Tests
    // therefore use file names of their own, and "none.ini" and the folder "missing" must not be
    // created by any of them.
    QTemporaryDir m_dir;
};

// Adds the same lookup twice, once for each encoding of the fixture: "plain" becomes "plain
// (utf8)" and "plain (cp1250)". Both copies must give the same text, so a change to one fixture
// file has to be made in the other too.
static void addFixtureRows(const char *name, const QString &section, const QString &key, const QString &expected)
{
    for (const char *copy : {"utf8", "cp1250"}) {
        QTest::addRow("%s (%s)", name, copy)
            << QStringLiteral(TEST_DATA_DIR "/rules.%1.ini").arg(QLatin1String(copy)) << section << key << expected;
    }
}

void tst_ProfileFile::readsTexts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    addFixtureRows("plain", "Main", "OvzInt", "30");
    addFixtureRows("section and key in other case", "mAIN", "ovzint", "30");
    addFixtureRows("blanks around key and value", "Main", "PocInt", "45");
    addFixtureRows("quotes removed, inner blanks kept", "Main", "Cesta", "  /home/uživatel/zdk  ");
    addFixtureRows("single quotes removed", "Main", "Jednoduche", "v apostrofech");
    addFixtureRows("empty value is empty, not default", "Main", "Prazdne", "");
    addFixtureRows("equals sign inside value", "Main", "Rovnitko", "a=b=c");
    // The lookup is the same as in the "plain" row; it tells something more only while the
    // fixtures hold a second OvzInt with another value.
    addFixtureRows("first of duplicate keys wins", "Main", "OvzInt", "30");
    addFixtureRows("diacritics", "Main", "Jmeno", "Ovzdušák2");
    addFixtureRows("other section", "Obecne", "Mesto", "Žďár nad Sázavou");
    addFixtureRows("comment is no key", "Main", ";OvzInt", "default");
    addFixtureRows("missing key", "Main", "Nic", "default");
    addFixtureRows("missing section", "Jinde", "OvzInt", "default");
    addFixtureRows("key of another section", "Obecne", "OvzInt", "default");
    // The default is expected because a later section of the same name is not searched for keys
    // the first one lacks.
    addFixtureRows("first of duplicate sections wins", "Main", "Pozde", "default");
}

void tst_ProfileFile::readsTexts()
{
    QFETCH(QString, path);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(ProfileFile(path).readString(section, key, QStringLiteral("default")), expected);
    // A section read at once follows the same rules.
    QCOMPARE(ProfileFile(path).readSection(section).readString(key, QStringLiteral("default")), expected);
}

void tst_ProfileFile::readsIntegersAndBooleans_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("boolean");
    QTest::newRow("decimal") << "OvzInt" << 30 << true;
    QTest::newRow("padded") << "PocInt" << 45 << true;
    QTest::newRow("hex with 0x") << "Hex" << 31 << true;
    QTest::newRow("hex with dollar") << "Dolar" << 16 << true;
    // -7 is the default that readsIntegersAndBooleans() passes, so this row expects the fallback
    // and not a parsed number. A text that is no number must not turn into 0.
    QTest::newRow("not a number gives default") << "Neni" << -7 << false;
    QTest::newRow("empty gives default") << "Prazdne" << -7 << false;
    QTest::newRow("any non-zero is true") << "Pravda" << 5 << true;
    QTest::newRow("zero is false") << "Nula" << 0 << false;
    QTest::newRow("missing gives default") << "Nic" << -7 << false;
}

void tst_ProfileFile::readsIntegersAndBooleans()
{
    QFETCH(QString, key);
    QFETCH(int, integer);
    QFETCH(bool, boolean);
    const ProfileFile ini(QStringLiteral(TEST_DATA_DIR "/rules.cp1250.ini"));
    QCOMPARE(ini.readInteger(QStringLiteral("Main"), key, -7), integer);
    QCOMPARE(ini.readBool(QStringLiteral("Main"), key, false), boolean);
}

void tst_ProfileFile::missingFileGivesDefaults()
{
    const ProfileFile ini(m_dir.filePath(QStringLiteral("none.ini")));
    QCOMPARE(ini.readString(QStringLiteral("Main"), QStringLiteral("ZDK"), QStringLiteral("/x/zdk")), QStringLiteral("/x/zdk"));
    QCOMPARE(ini.readInteger(QStringLiteral("Main"), QStringLiteral("OvzInt"), 30), 30);
    QCOMPARE(ini.readBool(QStringLiteral("Main"), QStringLiteral("StartOvz"), true), true);
    // Reading must not create the file as a side effect.
    QVERIFY(!QFile::exists(ini.path()));
}

void tst_ProfileFile::longTextsAreCut()
{
    const QString path = m_dir.filePath(QStringLiteral("long.ini"));
    store(path, "[Main]\nDlouhy=" + QByteArray(3000, 'x') + "\n");
    // Of the 3000 characters stored, 2047 come back. The limit has to hold for the single lookup
    // and for a section read at once, so both are measured.
    QCOMPARE(ProfileFile(path).readString(QStringLiteral("Main"), QStringLiteral("Dlouhy"), {}).size(), 2047);
    QCOMPARE(ProfileFile(path).readSection(QStringLiteral("Main")).readString(QStringLiteral("Dlouhy"), {}).size(), 2047);
}

void tst_ProfileFile::writeReplacesOneValueAndKeepsTheRest()
{
    const QString path = m_dir.filePath(QStringLiteral("keep.ini"));
    const QByteArray before = "; nastavení\n[Main]\n  OvzInt = 30\n;OvzInt=99\nPocInt=45\n\n[Obecne]\nMesto=Brno\n";
    store(path, before);

    ProfileFile ini(path);
    // The section and key are given in another case than in the file, and must still find the
    // existing line instead of adding a second one.
    ini.writeInteger(QStringLiteral("MAIN"), QStringLiteral("ovzint"), 60);
    QByteArray expected = before;
    // The whole line is replaced: its indent and the blanks around the equals sign go, and the key
    // takes the caller's spelling. The commented ";OvzInt=99" and all other bytes stay.
    expected.replace("  OvzInt = 30", "ovzint=60");
    QCOMPARE(contents(path), expected);
    QCOMPARE(ini.readInteger(QStringLiteral("Main"), QStringLiteral("OvzInt"), 0), 60);
}

void tst_ProfileFile::writeAddsKeysAndSections()
{
    const QString path = m_dir.filePath(QStringLiteral("add.ini"));
    store(path, "[Main]\nOvzInt=30\n\n[Obecne]\nMesto=Brno\n");

    ProfileFile ini(path);
    ini.writeBool(QStringLiteral("Main"), QStringLiteral("Offline"), true);
    ini.writeString(QStringLiteral("ZiskDat"), QStringLiteral("ZDK"), QStringLiteral("/opt/zdk"));
    // A new key goes straight after the last key of its section, before the blank line that
    // separates it from the next one. A new section goes to the end of the file, with a blank line
    // before it.
    QCOMPARE(contents(path),
             QByteArray("[Main]\nOvzInt=30\nOffline=1\n\n[Obecne]\nMesto=Brno\n\n[ZiskDat]\nZDK=/opt/zdk\n"));
}

void tst_ProfileFile::writeCreatesAMissingFile()
{
    const QString path = m_dir.filePath(QStringLiteral("new.ini"));
    ProfileFile ini(path);
    ini.writeBool(QStringLiteral("Main"), QStringLiteral("StartMin"), false);
    ini.writeString(QStringLiteral("Main"), QStringLiteral("Mesto"), QStringLiteral("Říčany"));
    QCOMPARE(contents(path), QStringLiteral("[Main]\nStartMin=0\nMesto=Říčany\n").toUtf8());
}

void tst_ProfileFile::writeKeepsTheFileEncoding_data()
{
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expectedLine");
    // In the code page Č is the one byte C8 and á is E1; in UTF-8 they are C4 8C and C3 A1. A hex
    // escape takes in every hex digit that follows, so the letter after one in such a literal must
    // not be 0-9 or a-f.
    QTest::newRow("code page file stays in the code page") << "cp1250" << "Čáslav" << QByteArray("Mesto=\xC8\xE1slav");
    QTest::newRow("UTF-8 file stays UTF-8") << "utf8" << "Čáslav" << QByteArray("Mesto=\xC4\x8C\xC3\xA1slav");
    QTest::newRow("text the code page cannot hold moves the file to UTF-8")
        << "cp1250" << "Ἀθῆναι" << QStringLiteral("Mesto=Ἀθῆναι").toUtf8();
}

void tst_ProfileFile::writeKeepsTheFileEncoding()
{
    QFETCH(QString, copy);
    QFETCH(QString, value);
    QFETCH(QByteArray, expectedLine);
    const QString path = m_dir.filePath(QStringLiteral("encoding-%1.ini").arg(copy));
    // Two rows use the cp1250 copy and so the same path, and QFile::copy does not overwrite an
    // existing file.
    QFile::remove(path);
    QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/rules.%1.ini").arg(copy), path));
    // QFile::copy takes over the permissions of the source, so a read-only fixture would give a
    // copy that cannot be written.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    ProfileFile ini(path);
    ini.writeString(QStringLiteral("Obecne"), QStringLiteral("Mesto"), value);
    QVERIFY(contents(path).contains(expectedLine + '\n'));
    // An untouched line with diacritics must still read correctly, which also shows that a file
    // moved to UTF-8 was converted as a whole and not just in the replaced line.
    QCOMPARE(ini.readString(QStringLiteral("Main"), QStringLiteral("Jmeno"), {}), QStringLiteral("Ovzdušák2"));
    QCOMPARE(ini.readString(QStringLiteral("Obecne"), QStringLiteral("Mesto"), {}), value);
}

// Only the replaced line told the file's code page; the new value's code-page
// bytes would read back as UTF-8 and come out as other letters.
void tst_ProfileFile::codePageBytesThatFormUtf8MoveTheFileToUtf8()
{
    const QString path = m_dir.filePath(QStringLiteral("redetected.ini"));
    store(path, "[Main]\nMesto=\x8E\xE1r\n");
    ProfileFile ini(path);
    QCOMPARE(ini.readString(QStringLiteral("Main"), QStringLiteral("Mesto"), {}), QStringLiteral("Žár"));
    // In the code page these two letters are the bytes C3 A1, which are also valid UTF-8 for "á".
    // With the old line gone, nothing else in the file would show that it is not UTF-8.
    ini.writeString(QStringLiteral("Main"), QStringLiteral("Mesto"), QStringLiteral("Ăˇ"));
    QCOMPARE(ini.readString(QStringLiteral("Main"), QStringLiteral("Mesto"), {}), QStringLiteral("Ăˇ"));
}

void tst_ProfileFile::writeKeepsPermissionsAndLineBreaks()
{
    const QString path = m_dir.filePath(QStringLiteral("private.ini"));
    store(path, "[Main]\r\nOvzInt=30\r\n");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

    ProfileFile(path).writeInteger(QStringLiteral("Main"), QStringLiteral("PocInt"), 45);
    QCOMPARE(contents(path), QByteArray("[Main]\r\nOvzInt=30\r\nPocInt=45\r\n"));
    // Owner-only access must survive the write: masked to the group and other bits, nothing may be
    // left.
    QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
}

void tst_ProfileFile::failedWriteRaises_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("folder does not exist") << m_dir.filePath(QStringLiteral("missing/zdk.ini"));
    QTest::newRow("path is a folder") << m_dir.path();
}

void tst_ProfileFile::failedWriteRaises()
{
    QFETCH(QString, path);
    try {
        ProfileFile(path).writeInteger(QStringLiteral("Main"), QStringLiteral("OvzInt"), 60);
        // Reached only if the write returned normally.
        QFAIL("no error raised");
    } catch (const Error &error) {
        QCOMPARE(error.message(), QStringLiteral("Unable to write to %1").arg(path));
    }
}

void tst_ProfileFile::valuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    // The read passes "default", so this row tells a stored empty value from a key that is
    // missing.
    QTest::newRow("empty") << "";
    QTest::newRow("equals and semicolon") << "a=b;c";
    QTest::newRow("path with blanks") << "/home/já/Moje programy/zdk";
    // The quotes here do not enclose the whole value, so they must survive, unlike the enclosing
    // ones that readsTexts() expects to be removed.
    QTest::newRow("http parameters") << "http://example.org/zaznam.php?id=5&x=1 W \"/tmp/a b\"";
}

void tst_ProfileFile::valuesRoundTrip()
{
    QFETCH(QString, value);
    ProfileFile ini(m_dir.filePath(QStringLiteral("roundtrip.ini")));
    ini.writeString(QStringLiteral("Main"), QStringLiteral("Hodnota"), value);
    QCOMPARE(ini.readString(QStringLiteral("Main"), QStringLiteral("Hodnota"), QStringLiteral("default")), value);
}

void tst_ProfileFile::onlyRegularFilesWithinTheSizeAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<FileProblem>("problem");

    // Opening a pipe for reading waits for a writer; a device may never end.
    QTest::newRow("a pipe") << "pipe" << FileProblem::NotRegular;
    QTest::newRow("an endless device") << "device" << FileProblem::NotRegular;
    QTest::newRow("a folder") << "folder" << FileProblem::NotRegular;
    QTest::newRow("larger than its limit") << "large" << FileProblem::TooLarge;
    QTest::newRow("at its limit") << "limit" << FileProblem::None;
}

void tst_ProfileFile::onlyRegularFilesWithinTheSizeAreRead()
{
    QFETCH(QString, kind);
    QFETCH(FileProblem, problem);

    // A folder for each row, since every kind puts something different under the same name.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ovzdusak2.ini"));
    const QByteArray text = "[Main]\nOvzInt=30\n";
    if (kind == u"pipe")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"device")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    else
        store(path, kind == u"large" ? text + ';' : text);

    // The limit is exactly the length of the text, 17 bytes. The "limit" row stores 17 and is
    // read; the "large" row adds one semicolon, making 18, and is refused.
    ProfileFile ini(path, text.size());
    QCOMPARE(ini.problem(), problem);
    QCOMPARE(ini.readString(QStringLiteral("Main"), QStringLiteral("OvzInt"), QStringLiteral("none")),
             problem == FileProblem::None ? QStringLiteral("30") : QStringLiteral("none"));
    if (problem == FileProblem::None)
        return;
    // What could not be read is never replaced by a file of one key.
    const QFileInfo before(path);
    try {
        ini.writeInteger(QStringLiteral("Main"), QStringLiteral("PocInt"), 45);
        QFAIL("no error raised");
    } catch (const Error &error) {
        QCOMPARE(error.message(), QStringLiteral("Unable to write to %1").arg(path));
    }
    QFileInfo after(path);
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.size(), before.size());
}

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(tst_ProfileFile)
#include "tst_profilefile.moc"
