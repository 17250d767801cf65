#include "platform/Error.h"
#include "platform/ProgramLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace platform;

namespace {

void store(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Where the programs find their files: a portable program folder, or an
// installed tree with the user's own folders. Each case gets fresh user
// folders (XDG_CONFIG_HOME, XDG_DATA_HOME) and a fresh current directory.
class tst_ProgramLayout : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void filesOfEachLayout_data();
    void filesOfEachLayout();
    void seedingGivesTheUserWhatShips();
    void seedingKeepsWhatTheUserHas();
    void seedingFinishesAnInterruptedCopy();
    void seedingFailureNamesThePlace_data();
    void seedingFailureNamesThePlace();
    void portableFolderSeedsNothing();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // An installed tree under "usr" of what ships: zdk.ini and Data.
    QString installTree();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDirectory;
};

void tst_ProgramLayout::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toUtf8());
    QVERIFY(QDir().mkpath(path(QStringLiteral("cwd"))));
    m_previousDirectory = QDir::currentPath();
    QDir::setCurrent(path(QStringLiteral("cwd")));
}

void tst_ProgramLayout::cleanup()
{
    QDir::setCurrent(m_previousDirectory);
    m_dir.reset();
}

QString tst_ProgramLayout::installTree()
{
    store(path(QStringLiteral("usr/share/ovzdusak2/zdk.ini")), "[Main]\nProgram=Ovzdušák2\n");
    store(path(QStringLiteral("usr/share/ovzdusak2/Data/tpl.ini")), "[Main]\n1N=Sněžka\n");
    store(path(QStringLiteral("usr/share/ovzdusak2/Data/pwc.ini")), "[Main]\n1N=Kamera\n");
    QDir().mkpath(path(QStringLiteral("usr/bin")));
    // As a package leaves them: read-only.
    for (const char *file : {"zdk.ini", "Data/tpl.ini", "Data/pwc.ini"})
        QFile::setPermissions(path(QStringLiteral("usr/share/ovzdusak2/")) + QLatin1String(file),
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    return path(QStringLiteral("usr/bin"));
}

// Paths are written with <tmp> for the test's folder, <cwd> for the current directory.
void tst_ProgramLayout::filesOfEachLayout_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("orpBoundaries");
    QTest::addColumn<QString>("downloader");

    QTest::newRow("portable folder") << QStringList{"demo"} << "<tmp>/demo/ovzdusak2" << false
                                     << "<tmp>/demo/ovzdusak2.ini"
                                     << "<cwd>/Data"
                                     << "<cwd>/Data"
                                     << "<cwd>/Data"
                                     << "<tmp>/demo/hranice-orp.txt"
                                     << "<cwd>/zdk";
    QTest::newRow("portable folder named bin") << QStringList{"apps/bin", "apps/share"} << "<tmp>/apps/bin/ovzdusak2"
                                               << false << "<tmp>/apps/bin/ovzdusak2.ini"
                                               << "<cwd>/Data"
                                               << "<cwd>/Data"
                                               << "<cwd>/Data"
                                               << "<tmp>/apps/bin/hranice-orp.txt"
                                               << "<cwd>/zdk";
    QTest::newRow("installed display") << QStringList{"usr/bin", "usr/share/ovzdusak2"} << "<tmp>/usr/bin/ovzdusak2"
                                       << true << "<tmp>/config/ovzdusak2/ovzdusak2.ini"
                                       << "<tmp>/data/ovzdusak2/Data"
                                       << "<tmp>/usr/share/ovzdusak2/help"
                                       << "<tmp>/usr/share/ovzdusak2/map"
                                       << "<tmp>/usr/share/ovzdusak2/hranice-orp.txt"
                                       << "<tmp>/usr/bin/zdk";
    QTest::newRow("installed downloader") << QStringList{"usr/bin", "usr/share/ovzdusak2"} << "<tmp>/usr/bin/zdk"
                                          << true << "<tmp>/config/ovzdusak2/zdk.ini"
                                          << "<tmp>/data/ovzdusak2/Data"
                                          << "<tmp>/usr/share/ovzdusak2/help"
                                          << "<tmp>/usr/share/ovzdusak2/map"
                                          << "<tmp>/usr/share/ovzdusak2/hranice-orp.txt"
                                          << "<tmp>/usr/bin/zdk";
    QTest::newRow("installed under another prefix")
        << QStringList{"opt/wx/bin", "opt/wx/share/ovzdusak2"} << "<tmp>/opt/wx/bin/ovzdusak2" << true
        << "<tmp>/config/ovzdusak2/ovzdusak2.ini"
        << "<tmp>/data/ovzdusak2/Data"
        << "<tmp>/opt/wx/share/ovzdusak2/help"
        << "<tmp>/opt/wx/share/ovzdusak2/map"
        << "<tmp>/opt/wx/share/ovzdusak2/hranice-orp.txt"
        << "<tmp>/opt/wx/bin/zdk";
}

void tst_ProgramLayout::filesOfEachLayout()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, executable);
    QFETCH(bool, installed);
    QFETCH(QString, settings);
    QFETCH(QString, data);
    QFETCH(QString, help);
    QFETCH(QString, map);
    QFETCH(QString, orpBoundaries);
    QFETCH(QString, downloader);
    const auto real = [this](QString text) {
        return text.replace(QStringLiteral("<tmp>"), m_dir->path())
            .replace(QStringLiteral("<cwd>"), QDir::currentPath());
    };
    for (const QString &folder : folders)
        QVERIFY(QDir().mkpath(path(folder)));

    const ProgramLayout layout(real(executable));
    QCOMPARE(layout.isInstalled(), installed);
    QCOMPARE(layout.settingsFile(), real(settings));
    QCOMPARE(layout.dataFolder(), real(data));
    QCOMPARE(layout.helpFolder(), real(help));
    QCOMPARE(layout.mapFolder(), real(map));
    QCOMPARE(layout.orpBoundariesFile(), real(orpBoundaries));
    QCOMPARE(layout.defaultDownloader(), real(downloader));
}

void tst_ProgramLayout::seedingGivesTheUserWhatShips()
{
    const ProgramLayout layout(installTree() + QStringLiteral("/ovzdusak2"));
    const ProgramLayout downloader(path(QStringLiteral("usr/bin/zdk")));
    // Until the user has a zdk.ini of their own, the shipped one is read.
    QCOMPARE(downloader.settingsFileToRead(), path(QStringLiteral("usr/share/ovzdusak2/zdk.ini")));

    layout.seedUserFiles();

    QCOMPARE(contents(path(QStringLiteral("config/ovzdusak2/zdk.ini"))), QByteArray("[Main]\nProgram=Ovzdušák2\n"));
    QCOMPARE(contents(path(QStringLiteral("data/ovzdusak2/Data/tpl.ini"))), QByteArray("[Main]\n1N=Sněžka\n"));
    QCOMPARE(contents(path(QStringLiteral("data/ovzdusak2/Data/pwc.ini"))), QByteArray("[Main]\n1N=Kamera\n"));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("data/ovzdusak2/Data.part"))));
    // The copies are the user's to edit.
    QVERIFY(QFile::permissions(path(QStringLiteral("config/ovzdusak2/zdk.ini"))) & QFile::WriteOwner);
    QVERIFY(QFile::permissions(path(QStringLiteral("data/ovzdusak2/Data/tpl.ini"))) & QFile::WriteOwner);
    QCOMPARE(downloader.settingsFileToRead(), path(QStringLiteral("config/ovzdusak2/zdk.ini")));
    // No settings of its own ship for the display: its file is written where it is read.
    QCOMPARE(layout.settingsFileToRead(), layout.settingsFile());
    QVERIFY(!QFileInfo::exists(layout.settingsFile()));
}

void tst_ProgramLayout::seedingKeepsWhatTheUserHas()
{
    const ProgramLayout layout(installTree() + QStringLiteral("/ovzdusak2"));
    store(path(QStringLiteral("config/ovzdusak2/zdk.ini")), "[Main]\nIP=proxy:3128\n");
    // A list the user removed stays removed.
    store(path(QStringLiteral("data/ovzdusak2/Data/tpl.ini")), "[Main]\n1N=Moje\n");

    layout.seedUserFiles();

    QCOMPARE(contents(path(QStringLiteral("config/ovzdusak2/zdk.ini"))), QByteArray("[Main]\nIP=proxy:3128\n"));
    QCOMPARE(contents(path(QStringLiteral("data/ovzdusak2/Data/tpl.ini"))), QByteArray("[Main]\n1N=Moje\n"));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("data/ovzdusak2/Data/pwc.ini"))));
}

void tst_ProgramLayout::seedingFinishesAnInterruptedCopy()
{
    const ProgramLayout layout(installTree() + QStringLiteral("/ovzdusak2"));
    store(path(QStringLiteral("data/ovzdusak2/Data.part/tpl.ini")), "[Main]\n1N=Nedokon");

    layout.seedUserFiles();

    QCOMPARE(contents(path(QStringLiteral("data/ovzdusak2/Data/tpl.ini"))), QByteArray("[Main]\n1N=Sněžka\n"));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("data/ovzdusak2/Data.part"))));
}

void tst_ProgramLayout::seedingFailureNamesThePlace_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("message");
    QTest::newRow("config folder") << "config/ovzdusak2"
                                   << "Unable to write to <tmp>/config/ovzdusak2: ";
    QTest::newRow("data folder") << "data/ovzdusak2"
                                 << "Unable to write to <tmp>/data/ovzdusak2";
}

// A file where a folder must go: root cannot write there either.
void tst_ProgramLayout::seedingFailureNamesThePlace()
{
    QFETCH(QString, blocked);
    QFETCH(QString, message);
    const ProgramLayout layout(installTree() + QStringLiteral("/ovzdusak2"));
    store(path(blocked), "not a folder");
    try {
        layout.seedUserFiles();
        QFAIL("seeding went through a file");
    } catch (const Error &error) {
        QVERIFY2(error.message().startsWith(message.replace(QStringLiteral("<tmp>"), m_dir->path())),
                 qPrintable(error.message()));
    }
}

void tst_ProgramLayout::portableFolderSeedsNothing()
{
    QVERIFY(QDir().mkpath(path(QStringLiteral("demo"))));
    ProgramLayout(path(QStringLiteral("demo/ovzdusak2"))).seedUserFiles();
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("config"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("data"))));
}

QTEST_GUILESS_MAIN(tst_ProgramLayout)
#include "tst_programlayout.moc"
