#include "core/Error.h"
#include "core/profile/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using core::FileProblem;

namespace {

// The file's path as the system takes it.
std::string pathOf(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

core::ProfileFile profile(const QString &path, qint64 maxBytes = core::limits::kProfileFileBytes)
{
    return core::ProfileFile(pathOf(path), maxBytes);
}

// Texts go in and come out as UTF-8.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    void textBeyondAsciiFollowsTheSameRules_data();
    void textBeyondAsciiFollowsTheSameRules();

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
    QTemporaryDir m_dir;
};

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
    addFixtureRows("first of duplicate keys wins", "Main", "OvzInt", "30");
    addFixtureRows("diacritics", "Main", "Jmeno", "Ovzdušák2");
    addFixtureRows("other section", "Obecne", "Mesto", "Žďár nad Sázavou");
    addFixtureRows("comment is no key", "Main", ";OvzInt", "default");
    addFixtureRows("missing key", "Main", "Nic", "default");
    addFixtureRows("missing section", "Jinde", "OvzInt", "default");
    addFixtureRows("key of another section", "Obecne", "OvzInt", "default");
    addFixtureRows("first of duplicate sections wins", "Main", "Pozde", "default");
}

void tst_ProfileFile::readsTexts()
{
    QFETCH(QString, path);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(text(profile(path).readString(utf8(section), utf8(key), "default")), expected);
    // A section read at once follows the same rules.
    QCOMPARE(text(profile(path).readSection(utf8(section)).readString(utf8(key), "default")), expected);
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
    const core::ProfileFile ini = profile(QStringLiteral(TEST_DATA_DIR "/rules.cp1250.ini"));
    QCOMPARE(ini.readInteger("Main", utf8(key), -7), integer);
    QCOMPARE(ini.readBool("Main", utf8(key), false), boolean);
}

void tst_ProfileFile::missingFileGivesDefaults()
{
    const QString path = m_dir.filePath(QStringLiteral("none.ini"));
    const core::ProfileFile ini = profile(path);
    QCOMPARE(text(ini.readString("Main", "ZDK", "/x/zdk")), QStringLiteral("/x/zdk"));
    QCOMPARE(ini.readInteger("Main", "OvzInt", 30), 30);
    QCOMPARE(ini.readBool("Main", "StartOvz", true), true);
    QVERIFY(!QFile::exists(path));
}

void tst_ProfileFile::longTextsAreCut()
{
    const QString path = m_dir.filePath(QStringLiteral("long.ini"));
    store(path, "[Main]\nDlouhy=" + QByteArray(3000, 'x') + "\n");
    QCOMPARE(text(profile(path).readString("Main", "Dlouhy", {})).size(), 2047);
    QCOMPARE(text(profile(path).readSection("Main").readString("Dlouhy", {})).size(), 2047);
}

void tst_ProfileFile::textBeyondAsciiFollowsTheSameRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("accented names match without regard to case")
        << QStringLiteral("[Žďár]\nKlíč=ano\n").toUtf8() << "žĎÁR" << "KLÍČ" << "ano";
    QTest::newRow("non-breaking spaces are blanks")
        << QStringLiteral("[Main]\n\u00A0Klic\u00A0=\u2003hodnota\u00A0\n").toUtf8() << "Main" << "Klic" << "hodnota";
    QTest::newRow("a byte order mark belongs to no line")
        << QByteArray("\xEF\xBB\xBF[Main]\nKlic=ano\n") << "Main" << "Klic" << "ano";
    QTest::newRow("code page letters match without regard to case")
        << QByteArray("[\x8E\xE1r]\nKl\xED\xE8=ano\n") << "ŽÁR" << "KLÍČ" << "ano";
    QTest::newRow("values are cut at 2047 characters, not bytes")
        << "[Main]\nKlic=" + QString(3000, u'š').toUtf8() + '\n' << "Main" << "Klic" << QString(2047, u'š');
}

void tst_ProfileFile::textBeyondAsciiFollowsTheSameRules()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath(QStringLiteral("beyond.ini"));
    store(path, file);
    QCOMPARE(text(profile(path).readString(utf8(section), utf8(key), "default")), expected);
    QCOMPARE(text(profile(path).readSection(utf8(section)).readString(utf8(key), "default")), expected);
}

void tst_ProfileFile::writeReplacesOneValueAndKeepsTheRest()
{
    const QString path = m_dir.filePath(QStringLiteral("keep.ini"));
    const QByteArray before = "; nastavení\n[Main]\n  OvzInt = 30\n;OvzInt=99\nPocInt=45\n\n[Obecne]\nMesto=Brno\n";
    store(path, before);

    core::ProfileFile ini = profile(path);
    ini.writeInteger("MAIN", "ovzint", 60);
    QByteArray expected = before;
    expected.replace("  OvzInt = 30", "ovzint=60");
    QCOMPARE(contents(path), expected);
    QCOMPARE(ini.readInteger("Main", "OvzInt", 0), 60);
}

void tst_ProfileFile::writeAddsKeysAndSections()
{
    const QString path = m_dir.filePath(QStringLiteral("add.ini"));
    store(path, "[Main]\nOvzInt=30\n\n[Obecne]\nMesto=Brno\n");

    core::ProfileFile ini = profile(path);
    ini.writeBool("Main", "Offline", true);
    ini.writeString("ZiskDat", "ZDK", "/opt/zdk");
    QCOMPARE(contents(path),
             QByteArray("[Main]\nOvzInt=30\nOffline=1\n\n[Obecne]\nMesto=Brno\n\n[ZiskDat]\nZDK=/opt/zdk\n"));
}

void tst_ProfileFile::writeCreatesAMissingFile()
{
    const QString path = m_dir.filePath(QStringLiteral("new.ini"));
    core::ProfileFile ini = profile(path);
    ini.writeBool("Main", "StartMin", false);
    ini.writeString("Main", "Mesto", "Říčany");
    QCOMPARE(contents(path), QStringLiteral("[Main]\nStartMin=0\nMesto=Říčany\n").toUtf8());
}

void tst_ProfileFile::writeKeepsTheFileEncoding_data()
{
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expectedLine");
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
    QFile::remove(path);
    QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/rules.%1.ini").arg(copy), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    core::ProfileFile ini = profile(path);
    ini.writeString("Obecne", "Mesto", utf8(value));
    QVERIFY(contents(path).contains(expectedLine + '\n'));
    QCOMPARE(text(ini.readString("Main", "Jmeno", {})), QStringLiteral("Ovzdušák2"));
    QCOMPARE(text(ini.readString("Obecne", "Mesto", {})), value);
}

// Only the replaced line told the file's code page; the new value's code-page
// bytes would read back as UTF-8 and come out as other letters.
void tst_ProfileFile::codePageBytesThatFormUtf8MoveTheFileToUtf8()
{
    const QString path = m_dir.filePath(QStringLiteral("redetected.ini"));
    store(path, "[Main]\nMesto=\x8E\xE1r\n");
    core::ProfileFile ini = profile(path);
    QCOMPARE(text(ini.readString("Main", "Mesto", {})), QStringLiteral("Žár"));
    ini.writeString("Main", "Mesto", "Ăˇ");
    QCOMPARE(text(ini.readString("Main", "Mesto", {})), QStringLiteral("Ăˇ"));
}

void tst_ProfileFile::writeKeepsPermissionsAndLineBreaks()
{
    const QString path = m_dir.filePath(QStringLiteral("private.ini"));
    store(path, "[Main]\r\nOvzInt=30\r\n");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

    profile(path).writeInteger("Main", "PocInt", 45);
    QCOMPARE(contents(path), QByteArray("[Main]\r\nOvzInt=30\r\nPocInt=45\r\n"));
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
        profile(path).writeInteger("Main", "OvzInt", 60);
        QFAIL("no error raised");
    } catch (const core::Error &error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Unable to write to %1").arg(path));
    }
}

void tst_ProfileFile::valuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << "";
    QTest::newRow("equals and semicolon") << "a=b;c";
    QTest::newRow("path with blanks") << "/home/já/Moje programy/zdk";
    QTest::newRow("http parameters") << "http://example.org/zaznam.php?id=5&x=1 W \"/tmp/a b\"";
}

void tst_ProfileFile::valuesRoundTrip()
{
    QFETCH(QString, value);
    core::ProfileFile ini = profile(m_dir.filePath(QStringLiteral("roundtrip.ini")));
    ini.writeString("Main", "Hodnota", utf8(value));
    QCOMPARE(text(ini.readString("Main", "Hodnota", "default")), value);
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

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ovzdusak2.ini"));
    const QByteArray bytes = "[Main]\nOvzInt=30\n";
    if (kind == u"pipe")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"device")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    else
        store(path, kind == u"large" ? bytes + ';' : bytes);

    core::ProfileFile ini = profile(path, bytes.size());
    QCOMPARE(ini.problem(), problem);
    QCOMPARE(text(ini.readString("Main", "OvzInt", "none")),
             problem == FileProblem::None ? QStringLiteral("30") : QStringLiteral("none"));
    if (problem == FileProblem::None)
        return;
    // What could not be read is never replaced by a file of one key.
    const QFileInfo before(path);
    try {
        ini.writeInteger("Main", "PocInt", 45);
        QFAIL("no error raised");
    } catch (const core::Error &error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Unable to write to %1").arg(path));
    }
    QFileInfo after(path);
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.size(), before.size());
}

QTEST_GUILESS_MAIN(tst_ProfileFile)
#include "tst_profilefile.moc"
