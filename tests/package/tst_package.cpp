#include "tests/support/Processes.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TrayHost.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

const QString kBuildDir = QStringLiteral(TEST_BIN_DIR "/..");
const QString kDpkgDatabase = QStringLiteral("/var/lib/dpkg");

struct Run
{
    bool finished = false;
    int exitCode = -1;
    QString output;
};

// A tool run to its end; its output, both channels, for the failure message.
Run run(const QString &program, const QStringList &arguments, const QString &folder = {}, int timeoutMs = 180000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Run result;
    result.finished = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

void write(const QString &path, const QByteArray &contents)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

} // namespace

// The Debian package as a user gets it: built from the build folder, checked
// by lintian, installed with dpkg into a throw-away root that knows this
// machine's installed packages (so that its dependencies and file conflicts
// are checked for real), run from there with a private home against the demo
// station, and removed again. Runs on a session bus of its own: the tray host
// owns a well-known name.
class tst_Package : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lintianFindsNoError();
    void dependenciesAreTheLibrariesInUse();
    void installsBesideThisMachinesPackages();
    void installedProgramShowsAReading();
    void installedDownloaderReadsASourceDocument();
    void removalLeavesNoFile();

private:
    // Installing a package, even into a folder, takes root: dpkg sets owners.
    static bool canInstall() { return geteuid() == 0; }
    QString path(const QString &relative) const { return m_work.filePath(relative); }
    QString root() const { return path(QStringLiteral("root")); }

    QTemporaryDir m_work;
    QString m_package;
    // Up before the program: Qt looks for a tray host when it makes its icon.
    TrayHost m_host;
};

void tst_Package::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(m_host.isRunning());
    const Run cpack =
        run(QStringLiteral("cpack"),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             kBuildDir + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), path(QStringLiteral("package"))});
    QVERIFY2(cpack.finished && cpack.exitCode == 0, qPrintable(cpack.output));
    const QStringList built =
        QDir(path(QStringLiteral("package"))).entryList({QStringLiteral("ovzdusak2_*.deb")}, QDir::Files);
    QCOMPARE(built.size(), 1);
    m_package = path(QStringLiteral("package/")) + built.constFirst();
}

void tst_Package::lintianFindsNoError()
{
    const Run lintian =
        run(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error"), m_package});
    QVERIFY2(lintian.finished && lintian.exitCode == 0, qPrintable(lintian.output));
    QVERIFY2(!lintian.output.contains(QStringLiteral("E: ")), qPrintable(lintian.output));
}

// Computed from the executables' libraries; xclip is the one program zdk runs.
void tst_Package::dependenciesAreTheLibrariesInUse()
{
    const Run fields =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_package, QStringLiteral("Depends")});
    QVERIFY2(fields.finished && fields.exitCode == 0, qPrintable(fields.output));
    const QStringList depends = fields.output.trimmed().split(QStringLiteral(", "));
    for (const char *library :
         {"libqt6widgets6 (>= ", "libqt6webenginewidgets6 (>= ", "libqt6dbus6 (>= ", "libcurl4 (>= ", "libsystemd0",
          "libc6 (>= "}) {
        QVERIFY2(std::any_of(depends.begin(), depends.end(),
                             [library](const QString &d) { return d.startsWith(QLatin1String(library)); }),
                 qPrintable(library + QStringLiteral(" missing from ") + fields.output));
    }
    QVERIFY2(depends.contains(QStringLiteral("xclip")), qPrintable(fields.output));
}

void tst_Package::installsBesideThisMachinesPackages()
{
    if (!canInstall())
        QSKIP("Installing takes root.");
    // This machine's package database without its triggers, which would run
    // other packages' scripts inside the root.
    const QString database = root() + kDpkgDatabase;
    for (const char *folder : {"info", "updates", "triggers"})
        QVERIFY(QDir().mkpath(database + u'/' + QLatin1String(folder)));
    for (const char *file : {"status", "arch", "diversions", "statoverride"}) {
        const QString source = kDpkgDatabase + u'/' + QLatin1String(file);
        if (QFile::exists(source))
            QVERIFY(QFile::copy(source, database + u'/' + QLatin1String(file)));
    }
    QDirIterator lists(kDpkgDatabase + QStringLiteral("/info"), {QStringLiteral("*.list")}, QDir::Files);
    while (lists.hasNext()) {
        lists.next();
        QVERIFY(QFile::copy(lists.filePath(), database + QStringLiteral("/info/") + lists.fileName()));
    }

    const Run install =
        run(QStringLiteral("dpkg"), {QStringLiteral("--root=") + root(), QStringLiteral("--install"), m_package});
    QVERIFY2(install.finished && install.exitCode == 0, qPrintable(install.output));

    for (const char *file : {
             "usr/bin/ovzdusak2",
             "usr/bin/zdk",
             "usr/bin/zdk-box",
             "usr/" OVZ_HELPERS_DIR "/ovzdusak2-web",
             "usr/" OVZ_HELPERS_DIR "/ovzdusak2-pageview.so",
             "usr/" OVZ_HELPERS_DIR "/zdk-weather.so",
             "usr/share/ovzdusak2/zdk.ini",
             "usr/share/ovzdusak2/Data/tpl.ini",
             "usr/share/ovzdusak2/Data/pwc.ini",
             "usr/share/ovzdusak2/help/index.html",
             "usr/share/ovzdusak2/help/rejstrik.html",
             "usr/share/ovzdusak2/map/hranice-cr.csv",
             "usr/share/ovzdusak2/map/krajska-mesta.csv",
             "usr/share/applications/" OVZ_DESKTOP_ID ".desktop",
             "usr/share/metainfo/" OVZ_DESKTOP_ID ".metainfo.xml",
             "usr/share/icons/hicolor/scalable/apps/ovzdusak2.svg",
             "usr/share/icons/hicolor/16x16/apps/ovzdusak2.png",
             "usr/share/icons/hicolor/48x48/apps/ovzdusak2.png",
             "usr/share/icons/hicolor/256x256/apps/ovzdusak2.png",
             "usr/share/man/man1/ovzdusak2.1.gz",
             "usr/share/man/man1/zdk.1.gz",
             "usr/share/doc/ovzdusak2/copyright",
             "usr/share/doc/ovzdusak2/changelog.gz",
         })
        QVERIFY2(QFileInfo(root() + u'/' + QLatin1String(file)).isFile(), file);
    QVERIFY(QFileInfo(root() + QStringLiteral("/usr/bin/ovzdusak2")).isExecutable());
}

// The installed program with a home of its own: a station list for the demo
// station in its Data folder and one download at start; nothing else. It must
// find the installed zdk, whose settings it seeds, and show the reading.
void tst_Package::installedProgramShowsAReading()
{
    if (!canInstall())
        QSKIP("Installing takes root.");
    const QString program = root() + QStringLiteral("/usr/bin/ovzdusak2");
    QVERIFY(QFileInfo::exists(program));

    QProcess station;
    station.start(QStringLiteral(TEST_BIN_DIR "/demo-station"), {QStringLiteral("--port"), QStringLiteral("0")});
    QVERIFY(station.waitForReadyRead(10000));
    const QByteArray listening = station.readLine().trimmed();
    const QByteArray address = listening.mid(listening.indexOf("http://"));
    QVERIFY2(address.startsWith("http://127.0.0.1:"), listening.constData());

    const QString home = path(QStringLiteral("home"));
    write(home + QStringLiteral("/.local/share/ovzdusak2/Data/tpl.ini"),
          "[Main]\n1N=Sněžka\n1C=" + address + "zaznam/snezka\n");
    write(home + QStringLiteral("/.config/ovzdusak2/ovzdusak2.ini"), "[Obecne]\nStartOvz=0\n");

    QProcess viewer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), home);
    viewer.setProcessEnvironment(environment);
    viewer.setWorkingDirectory(home);
    viewer.setProcessChannelMode(QProcess::ForwardedChannels);
    viewer.start(program, {});
    QVERIFY(viewer.waitForStarted());

    QTRY_COMPARE_WITH_TIMEOUT(m_host.items().size(), 1, 30000);
    const QString item = m_host.items().constFirst();
    QTRY_VERIFY_WITH_TIMEOUT(m_host.toolTip(item).startsWith(QStringLiteral("Ovzdušák Sněžka\n")), 30000);
    QVERIFY(QFile::exists(home + QStringLiteral("/.config/ovzdusak2/zdk.ini")));
    // The shown window's page comes from the installed page helper.
    QTRY_VERIFY_WITH_TIMEOUT(isRunning(root() + QStringLiteral("/usr/" OVZ_HELPERS_DIR "/ovzdusak2-web")), 30000);
    // Nothing written outside the home.
    QVERIFY(!QFile::exists(root() + QStringLiteral("/usr/bin/ovzdusak2.ini")));

    QTRY_VERIFY_WITH_TIMEOUT(!isRunning(root() + QStringLiteral("/usr/bin/zdk")), 30000);
    viewer.terminate();
    QVERIFY(viewer.waitForFinished(10000));
    station.terminate();
    station.waitForFinished(5000);
}

// The installed zdk finds its weather module in the package's library folder.
void tst_Package::installedDownloaderReadsASourceDocument()
{
    if (!canInstall())
        QSKIP("Installing takes root.");
    TestHttpServer server;
    QVERIFY(server.port());
    // Observed a quarter of an hour ago: older weather is not delivered as current.
    const QDateTime observed = QDateTime::currentDateTimeUtc().addSecs(-15 * 60);
    server.route(QStringLiteral("/LKPR.TXT"), 200,
                 observed.toString(QStringLiteral("yyyy/MM/dd HH:mm\n")).toUtf8() + "LKPR "
                     + observed.toString(QStringLiteral("ddHHmm")).toUtf8()
                     + "Z 27004MPS 9999 FEW040 05/M02 Q1020 NOSIG\n");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("pocasi.txt"));

    QProcess zdk;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("OVZDUSAK2_RECIPIENT"), QStringLiteral("none"));
    zdk.setProcessEnvironment(environment);
    zdk.start(root() + QStringLiteral("/usr/bin/zdk"), {server.url(QStringLiteral("/LKPR.TXT")), "W", file});
    QVERIFY(zdk.waitForFinished(30000));
    QVERIFY2(zdk.exitCode() == 0, zdk.readAllStandardError().constData());
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY2(written.readAll().startsWith(QStringLiteral("Praha-Ruzyně|180|4||skoro jasno|5|").toUtf8()),
             qPrintable(file));
}

void tst_Package::removalLeavesNoFile()
{
    if (!canInstall())
        QSKIP("Installing takes root.");
    const Run purge = run(QStringLiteral("dpkg"),
                          {QStringLiteral("--root=") + root(), QStringLiteral("--purge"), QStringLiteral("ovzdusak2")});
    QVERIFY2(purge.finished && purge.exitCode == 0, qPrintable(purge.output));

    QStringList left;
    QDirIterator entries(root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString entry = entries.next().mid(root().size());
        const bool database = entry.startsWith(kDpkgDatabase + u'/') && !entry.contains(QStringLiteral("ovzdusak2"));
        if (!database && !(kDpkgDatabase + u'/').startsWith(entry + u'/'))
            left.append(entry);
    }
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u'\n')));
}

QTEST_GUILESS_MAIN(tst_Package)
#include "tst_package.moc"
