#include "downloader/ExitStatus.h"
#include "downloader/ZdkSettings.h"
#include "tests/downloader/ZdkProcess.h"
#include "tests/support/TestHttpServer.h"

#include <QTemporaryDir>
#include <QTest>

class tst_ZdkSettings : public QObject
{
    Q_OBJECT
private slots:
    void keysAndDefaults_data();
    void keysAndDefaults();
    void missingFileGivesDefaults();
    void fileBesideTheExecutableCounts_data();
    void fileBesideTheExecutableCounts();
    void builtProgramShipsViewerSettings();
};

void tst_ZdkSettings::keysAndDefaults_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("edit");

    QTest::newRow("empty file") << QByteArray() << "" << 0 << "" << "Brambux" << "Pocasi";
    QTest::newRow("other section only") << QByteArray("[Jine]\nIP=10.0.0.1\nProgram=X\n") << "" << 0 << ""
                                        << "Brambux" << "Pocasi";
    QTest::newRow("all five keys")
        << QByteArray("[Main]\nIP=proxy.example.org\nPort=3128\nURL=http://example.org/z\n"
                      "Program=Ovzdušák2\nEdit=Pocasi2\n")
        << "proxy.example.org" << 3128 << "http://example.org/z" << "Ovzdušák2" << "Pocasi2";
    QTest::newRow("empty values are empty texts")
        << QByteArray("[Main]\nIP=\nPort=\nURL=\nProgram=\nEdit=\n") << "" << 0 << "" << "" << "";
    QTest::newRow("proxy with its port") << QByteArray("[Main]\nIP=127.0.0.1:8888\n") << "127.0.0.1:8888" << 0 << ""
                                         << "Brambux" << "Pocasi";
    QTest::newRow("port hexadecimal 0x") << QByteArray("[Main]\nPort=0x1F90\n") << "" << 8080 << "" << "Brambux"
                                         << "Pocasi";
    QTest::newRow("port hexadecimal dollar") << QByteArray("[Main]\nPort=$C38\n") << "" << 3128 << "" << "Brambux"
                                             << "Pocasi";
    QTest::newRow("port not a number") << QByteArray("[Main]\nPort=osm\n") << "" << 0 << "" << "Brambux" << "Pocasi";
    QTest::newRow("port with a unit") << QByteArray("[Main]\nPort=80tcp\n") << "" << 0 << "" << "Brambux"
                                      << "Pocasi";
    QTest::newRow("names without regard to case, values trimmed")
        << QByteArray("[main]\n  program =  Okno  \nEDIT=\"  hrana  \"\n") << "" << 0 << "" << "Okno" << "  hrana  ";
    QTest::newRow("cp1250 file")
        << QByteArray("[Main]\r\nProgram=Ovzdu\x9a\xe1k2\r\n") << "" << 0 << "" << "Ovzdušák2" << "Pocasi";
    QTest::newRow("values cut at 2047 characters")
        << "[Main]\nURL=" + QByteArray(3000, 'u') + '\n' << "" << 0 << QString(2047, u'u') << "Brambux" << "Pocasi";
}

void tst_ZdkSettings::keysAndDefaults()
{
    QFETCH(QByteArray, text);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("zdk.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    const ZdkSettings settings = readZdkSettings(file.fileName());
    QTEST(settings.ip, "ip");
    QTEST(settings.port, "port");
    QTEST(settings.url, "url");
    QTEST(settings.program, "program");
    QTEST(settings.edit, "edit");
}

void tst_ZdkSettings::missingFileGivesDefaults()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ZdkSettings settings = readZdkSettings(dir.filePath(QStringLiteral("none.ini")));
    QCOMPARE(settings.ip, QString());
    QCOMPARE(settings.port, 0);
    QCOMPARE(settings.url, QString());
    QCOMPARE(settings.program, QStringLiteral("Brambux"));
    QCOMPARE(settings.edit, QStringLiteral("Pocasi"));
}

void tst_ZdkSettings::fileBesideTheExecutableCounts_data()
{
    QTest::addColumn<bool>("urlBesideProgram");
    QTest::addColumn<bool>("urlInWorkingFolder");
    QTest::addColumn<int>("status");

    // Started without parameters: a URL setting makes it fetch (the empty
    // address, which fails); none makes it warn.
    QTest::newRow("URL beside the program") << true << false << int(ExitStatus::FetchFailed);
    QTest::newRow("URL only in the working folder") << false << true << int(ExitStatus::Warning);
}

void tst_ZdkSettings::fileBesideTheExecutableCounts()
{
    QFETCH(bool, urlBesideProgram);
    QFETCH(bool, urlInWorkingFolder);
    QFETCH(int, status);

    TestHttpServer server;
    QVERIFY(server.port());
    const QString url = server.url(QStringLiteral("/zaznam"));
    server.route(QStringLiteral("/zaznam"), 200, "record");

    ZdkCopy zdk;
    QVERIFY(zdk.isValid());
    QVERIFY(zdk.writeSettings({{"URL", urlBesideProgram ? url : QString()}}));
    QTemporaryDir workingFolder;
    QVERIFY(workingFolder.isValid());
    QFile ini(workingFolder.filePath(QStringLiteral("zdk.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\nURL=" + (urlInWorkingFolder ? url.toUtf8() : QByteArray()) + '\n');
    ini.close();

    const ZdkRun run = runZdk(zdk, {}, environmentWithoutDisplay(), workingFolder.path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, status);
    // The URL setting is never what gets fetched.
    QCOMPARE(server.requestedPaths(), QStringList());
}

void tst_ZdkSettings::builtProgramShipsViewerSettings()
{
    const ZdkSettings settings = readZdkSettings(QStringLiteral(TEST_BIN_DIR "/zdk.ini"));
    QCOMPARE(settings.program, QStringLiteral("Ovzdušák2"));
    QCOMPARE(settings.edit, QStringLiteral("Pocasi"));
    QCOMPARE(settings.ip, QString());
    QCOMPARE(settings.url, QString());
}

QTEST_GUILESS_MAIN(tst_ZdkSettings)
#include "tst_zdk_settings.moc"
