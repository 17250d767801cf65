#include "core/ExitStatus.h"
#include "tests/downloader/ZdkProcess.h"
#include "tests/support/TestHttpServer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A METAR file of this hour, as the source serves it; "M01/M03" is the
// temperature a forged answer changes.
QByteArray currentMetar()
{
    const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(-10 * 60);
    return now.toString(QStringLiteral("yyyy/MM/dd HH:mm")).toLatin1() + "\nLKTB "
        + now.toString(QStringLiteral("ddHHmm")).toLatin1()
        + "Z 16005MPS 130V190 9999 BKN012 OVC025 M01/M03 Q1018 TEMPO 4000 -SN\n";
}

// The national service's warnings in force, in the shape of its document.
QByteArray warningsDocument(const QByteArray &event)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<alert xmlns=\"urn:oasis:names:tc:emergency:cap:1.2\">\n"
           "  <identifier>2.49.0.1.203.0.20260302080000</identifier>\n"
           "  <sent>2026-03-02T08:00:00+01:00</sent>\n"
           "  <status>Actual</status>\n  <msgType>Alert</msgType>\n  <scope>Public</scope>\n"
           "  <info>\n    <language>cs</language>\n    <category>Met</category>\n"
           "    <event>" + event + "</event>\n"
           "    <urgency>Immediate</urgency>\n    <severity>Moderate</severity>\n    <certainty>Likely</certainty>\n"
           "    <area>\n      <areaDesc>Zlínský kraj</areaDesc>\n"
           "      <geocode><valueName>CISORP</valueName><value>7205</value></geocode>\n    </area>\n"
           "  </info>\n</alert>\n";
}

// The record's temperature field.
QByteArray temperatureIn(const QByteArray &record)
{
    return record.split('|').value(5);
}

QProcessEnvironment runEnvironment(const QString &cacheHome)
{
    QProcessEnvironment environment = environmentWithoutDisplay();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
    environment.insert(QStringLiteral("OVZDUSAK2_RECIPIENT"), QStringLiteral("none"));
    environment.remove(QStringLiteral("OVZDUSAK2_STATION_NAME"));
    return environment;
}

// The one entry kept in the folder, or nothing.
QString onlyEntry(const QString &folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    return names.size() == 1 ? QDir(folder).filePath(names.first()) : QString();
}

bool setAge(const QString &path, qint64 seconds)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A METAR source on 127.0.0.1, and a folder of the test's own for the cache.
struct MetarSource
{
    MetarSource() { server.route(QStringLiteral("/metar"), 200, metar); }
    bool isValid() const { return dir.isValid() && server.port(); }
    QString address() const { return server.url(QStringLiteral("/metar")); }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    TestHttpServer server;
    const QByteArray metar = currentMetar();
    const QString cacheHome = dir.filePath(QStringLiteral("cache"));
    const QString folder = cacheHome + QStringLiteral("/ovzdusak2");
};

} // namespace

// The kept answers: a folder nobody else can use against the user, entries
// removed when their time is past, and conditional requests that confirm a
// kept document.
class tst_ZdkCache : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void folderMustBeTheUsersAlone_data();
    void folderMustBeTheUsersAlone();
    void linkInPlaceOfAnEntryIsReplaced();
    void newFolderIsPrivate();
    void entriesPastTheirTimeAreRemoved_data();
    void entriesPastTheirTimeAreRemoved();
    void unchangedDocumentCostsA304_data();
    void unchangedDocumentCostsA304();
    void keptAnswerIsServedWithoutTheModule();

private:
    ZdkRun run(const QString &address, const QString &file, const QString &cacheHome) const
    {
        return runZdk(m_zdk, {address, "W", file}, runEnvironment(cacheHome));
    }

    ZdkCopy m_zdk;
};

void tst_ZdkCache::initTestCase()
{
    QVERIFY(m_zdk.isValid());
    QVERIFY(m_zdk.writeSettings({}));
}

void tst_ZdkCache::folderMustBeTheUsersAlone_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("used");

    // The control: a forged entry in the user's own folder would be served.
    QTest::newRow("the user's own folder is used") << "" << true;
    QTest::newRow("others may write it") << "chmod 0777" << false;
    QTest::newRow("its group may write it") << "chmod 0770" << false;
    QTest::newRow("a link in place of the folder") << "link" << false;
    QTest::newRow("another user's folder (as root)") << "chown" << false;
}

// Another user who may write the folder could plant an answer: such a folder
// is not used at all, neither read nor written, and the source is asked.
void tst_ZdkCache::folderMustBeTheUsersAlone()
{
    QFETCH(QString, change);
    QFETCH(bool, used);
    if (change == u"chown" && ::geteuid() != 0)
        QSKIP("only root can give the folder to another user");

    MetarSource source;
    QVERIFY(source.isValid());
    QString folder = source.folder;
    const ZdkRun first = run(source.address(), source.path(QStringLiteral("first.txt")), source.cacheHome);
    QVERIFY2(first.exitCode == int(ExitStatus::Done), first.err.constData());
    QCOMPARE(temperatureIn(fileBytes(source.path(QStringLiteral("first.txt")))), QByteArray("-1"));

    const QString entry = onlyEntry(folder);
    QVERIFY(!entry.isEmpty());
    QByteArray forged = fileBytes(entry);
    QVERIFY(forged.contains("M01/M03"));
    forged.replace("M01/M03", "44/M03");
    QVERIFY(writeFile(entry, forged));
    if (change.startsWith(u"chmod"))
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), change.section(u' ', 1).toUInt(nullptr, 8)), 0);
    if (change == u"chown")
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    if (change == u"link") {
        const QString elsewhere = source.path(QStringLiteral("elsewhere"));
        QVERIFY(QDir().rename(folder, elsewhere));
        QVERIFY(QFile::link(elsewhere, folder));
        folder = elsewhere;
    }
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);

    const QString second = source.path(QStringLiteral("second.txt"));
    const ZdkRun again = run(source.address(), second, source.cacheHome);
    QVERIFY2(again.exitCode == int(ExitStatus::Done), again.err.constData());
    QCOMPARE(temperatureIn(fileBytes(second)), used ? QByteArray("44") : QByteArray("-1"));
    QCOMPARE(source.server.requestedPaths().size(), used ? 1 : 2);
    // Nothing was written there either.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot), before);
    QCOMPARE(fileBytes(QDir(folder).filePath(before.value(0))), forged);
}

// A link where an entry should be, as to the user's profile: the entry is
// not read through it, and keeping the answer replaces the link, not its target.
void tst_ZdkCache::linkInPlaceOfAnEntryIsReplaced()
{
    MetarSource source;
    QVERIFY(source.isValid());
    QCOMPARE(run(source.address(), source.path(QStringLiteral("first.txt")), source.cacheHome).exitCode,
             int(ExitStatus::Done));
    const QString entry = onlyEntry(source.folder);
    QVERIFY(!entry.isEmpty());

    const QString profile = source.path(QStringLiteral("profile"));
    const QByteArray profileText = "export PATH=$HOME/bin:$PATH\n";
    QVERIFY(writeFile(profile, profileText));
    QVERIFY(QFile::remove(entry));
    QVERIFY(QFile::link(profile, entry));

    const ZdkRun again = run(source.address(), source.path(QStringLiteral("second.txt")), source.cacheHome);
    QVERIFY2(again.exitCode == int(ExitStatus::Done), again.err.constData());
    QCOMPARE(source.server.requestedPaths().size(), 2);
    QCOMPARE(fileBytes(profile), profileText);
    QVERIFY(!QFileInfo(entry).isSymLink());
    QVERIFY(fileBytes(entry).endsWith(source.metar));
}

// A missing cache folder, and the folder above it, are made for the user alone.
void tst_ZdkCache::newFolderIsPrivate()
{
    MetarSource source;
    QVERIFY(source.isValid());
    QVERIFY(!QFileInfo::exists(source.cacheHome));

    const ZdkRun first = run(source.address(), source.path(QStringLiteral("out.txt")), source.cacheHome);
    QVERIFY2(first.exitCode == int(ExitStatus::Done), first.err.constData());
    for (const QString &folder : {source.cacheHome, source.folder}) {
        struct stat info{};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0700));
    }
    struct stat info{};
    QCOMPARE(::stat(QFile::encodeName(onlyEntry(source.folder)).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
}

void tst_ZdkCache::entriesPastTheirTimeAreRemoved_data()
{
    QTest::addColumn<QByteArray>("etag");
    // Null: the entry is kept by a run; else the bytes of an entry put there.
    QTest::addColumn<QByteArray>("planted");
    QTest::addColumn<int>("ageMinutes");
    QTest::addColumn<bool>("stays");

    const QByteArray none;
    const int day = 24 * 60;
    QTest::newRow("METAR within its 30 minutes") << none << none << 29 << true;
    QTest::newRow("METAR past its 30 minutes") << none << none << 31 << false;
    QTest::newRow("with a validator, within a day") << QByteArray("\"a1\"") << none << day - 5 << true;
    QTest::newRow("with a validator, past a day") << QByteArray("\"a1\"") << none << day + 5 << false;
    const QByteArray oldFormat = "ZDK answer 1\nhttp://127.0.0.1/metar\ntext/plain\n" + currentMetar();
    QTest::newRow("an older format, within a day") << none << oldFormat << 60 << true;
    QTest::newRow("an older format, past a day") << none << oldFormat << day + 5 << false;
    QTest::newRow("a clock set back") << none << none << -60 << false;
}

// A file for each address and day ("chmu:" addresses name the date) would
// pile up: keeping an answer removes the entries whose time has passed.
void tst_ZdkCache::entriesPastTheirTimeAreRemoved()
{
    QFETCH(QByteArray, etag);
    QFETCH(QByteArray, planted);
    QFETCH(int, ageMinutes);
    QFETCH(bool, stays);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/vcera"), 200, currentMetar());
    server.setValidators(QStringLiteral("/vcera"), etag, {});
    server.route(QStringLiteral("/dnes"), 200, currentMetar());
    const QString cacheHome = dir.filePath(QStringLiteral("cache"));
    const QString folder = cacheHome + QStringLiteral("/ovzdusak2");
    QString old;
    if (planted.isNull()) {
        QCOMPARE(run(server.url(QStringLiteral("/vcera")), dir.filePath(QStringLiteral("a.txt")), cacheHome).exitCode,
                 int(ExitStatus::Done));
        old = onlyEntry(folder);
    } else {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        old = folder + QStringLiteral("/answer-00000000000000ff");
        QVERIFY(writeFile(old, planted));
    }
    QVERIFY(!old.isEmpty());
    QVERIFY(setAge(old, qint64(ageMinutes) * 60));

    const ZdkRun other = run(server.url(QStringLiteral("/dnes")), dir.filePath(QStringLiteral("b.txt")), cacheHome);
    QVERIFY2(other.exitCode == int(ExitStatus::Done), other.err.constData());
    QCOMPARE(QFile::exists(old), stays);
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), stays ? 2 : 1);
}

void tst_ZdkCache::unchangedDocumentCostsA304_data()
{
    QTest::addColumn<QByteArray>("etag");
    QTest::addColumn<QByteArray>("lastModified");
    QTest::addColumn<QByteArray>("header");

    QTest::newRow("ETag") << QByteArray("\"w-1\"") << QByteArray() << QByteArray("If-None-Match");
    QTest::newRow("weak ETag") << QByteArray("W/\"w-1\"") << QByteArray() << QByteArray("If-None-Match");
    QTest::newRow("Last-Modified") << QByteArray() << QByteArray("Mon, 02 Mar 2026 07:00:00 GMT")
                                   << QByteArray("If-Modified-Since");
}

// The warnings document (about a megabyte, asked for every 10 minutes while
// its interval is 5): past the interval it is asked for with its validator,
// and while it has not changed the source answers 304 without the document.
void tst_ZdkCache::unchangedDocumentCostsA304()
{
    QFETCH(QByteArray, etag);
    QFETCH(QByteArray, lastModified);
    QFETCH(QByteArray, header);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    const QByteArray document = warningsDocument("Silný vítr");
    server.route(QStringLiteral("/vystrahy.xml"), 200, document, "application/xml");
    server.setValidators(QStringLiteral("/vystrahy.xml"), etag, lastModified);
    const QString address = server.url(QStringLiteral("/vystrahy.xml"));
    const QString cacheHome = dir.filePath(QStringLiteral("cache"));
    const QString folder = cacheHome + QStringLiteral("/ovzdusak2");
    const QString validator = etag.isEmpty() ? lastModified : etag;
    int step = 0;
    const auto fetchInto = [&](const QByteArray &expected) {
        const QString path = dir.filePath(QStringLiteral("vystrahy-%1.xml").arg(++step));
        const ZdkRun done = run(address, path, cacheHome);
        QVERIFY2(done.exitCode == int(ExitStatus::Done), done.err.constData());
        QCOMPARE(fileBytes(path), expected);
    };
    const auto ageEntry = [&] { QVERIFY(setAge(onlyEntry(folder), 6 * 60)); };

    fetchInto(document);
    QCOMPARE(server.headerValues(header), QList<QByteArray>{""});
    // Within the interval: nobody is asked.
    fetchInto(document);
    QCOMPARE(server.requestedPaths().size(), 1);

    ageEntry();
    fetchInto(document);
    QCOMPARE(server.headerValues(header).value(1), validator.toLatin1());
    // The confirmation counts as a new answer: the interval starts anew.
    fetchInto(document);
    QCOMPARE(server.requestedPaths().size(), 2);

    // A changed document comes whole and replaces the kept one.
    const QByteArray changed = warningsDocument("Náledí");
    server.route(QStringLiteral("/vystrahy.xml"), 200, changed, "application/xml");
    const QByteArray newEtag = etag.isEmpty() ? QByteArray() : QByteArray("\"w-2\"");
    const QByteArray newDate = lastModified.isEmpty() ? QByteArray() : QByteArray("Mon, 02 Mar 2026 09:00:00 GMT");
    server.setValidators(QStringLiteral("/vystrahy.xml"), newEtag, newDate);
    ageEntry();
    fetchInto(changed);
    QCOMPARE(server.headerValues(header).value(2), validator.toLatin1());
    ageEntry();
    fetchInto(changed);
    QCOMPARE(server.headerValues(header).value(3), etag.isEmpty() ? newDate : newEtag);
    QCOMPARE(server.requestedPaths().size(), 4);
}

// The kept entry holds its source's interval: serving it loads no module to
// learn it. Without the module the run still asks nobody; only the record,
// which the module makes, is missing.
void tst_ZdkCache::keptAnswerIsServedWithoutTheModule()
{
    ZdkCopy bare;
    QVERIFY(bare.isValid());
    QVERIFY(bare.writeSettings({}));
    MetarSource source;
    QVERIFY(source.isValid());
    const QProcessEnvironment environment = runEnvironment(source.cacheHome);
    const ZdkRun first = runZdk(bare, {source.address(), "W", source.path(QStringLiteral("a.txt"))}, environment);
    QVERIFY2(first.exitCode == int(ExitStatus::Done), first.err.constData());

    QVERIFY(QFile::remove(bare.filePath(QStringLiteral("zdk-weather.so"))));
    const ZdkRun again = runZdk(bare, {source.address(), "W", source.path(QStringLiteral("b.txt"))}, environment);
    QCOMPARE(source.server.requestedPaths().size(), 1);
    QVERIFY2(again.exitCode == int(ExitStatus::PartMissing), again.err.constData());
}

QTEST_GUILESS_MAIN(tst_ZdkCache)
#include "tst_zdk_cache.moc"
