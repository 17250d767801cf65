#include "core/ExitStatus.h"
#include "downloader/ZdkSettings.h"
#include "tests/downloader/ZdkProcess.h"
#include "tests/support/TestHttpServer.h"

#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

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
    void onlyARegularFileOfSaneSizeIsRead_data();
    void onlyARegularFileOfSaneSizeIsRead();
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

    const ZdkSettings settings = readZdkSettings(QFile::encodeName(file.fileName()).toStdString());
    QTEST(QString::fromStdString(settings.ip), "ip");
    QTEST(settings.port, "port");
    QTEST(QString::fromStdString(settings.url), "url");
    QTEST(QString::fromStdString(settings.program), "program");
    QTEST(QString::fromStdString(settings.edit), "edit");
}

void tst_ZdkSettings::missingFileGivesDefaults()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ZdkSettings settings = readZdkSettings(QFile::encodeName(dir.filePath(QStringLiteral("none.ini"))).toStdString());
    QCOMPARE(QString::fromStdString(settings.ip), QString());
    QCOMPARE(settings.port, 0);
    QCOMPARE(QString::fromStdString(settings.url), QString());
    QCOMPARE(QString::fromStdString(settings.program), QStringLiteral("Brambux"));
    QCOMPARE(QString::fromStdString(settings.edit), QStringLiteral("Pocasi"));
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
    const ZdkSettings settings = readZdkSettings(TEST_BIN_DIR "/zdk.ini");
    QCOMPARE(QString::fromStdString(settings.program), QStringLiteral("Ovzdušák2"));
    QCOMPARE(QString::fromStdString(settings.edit), QStringLiteral("Pocasi"));
    QCOMPARE(QString::fromStdString(settings.ip), QString());
    QCOMPARE(QString::fromStdString(settings.url), QString());
}

void tst_ZdkSettings::onlyARegularFileOfSaneSizeIsRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");

    const int unreadable = int(ExitStatus::SettingsUnreadable);
    const QString notRegular =
        QStringLiteral("není to obyčejný soubor. Nahraďte ho textovým souborem, nebo ho smažte.");
    // Opening a pipe for reading waits for a writer; reading a device may never end.
    QTest::newRow("a pipe") << "pipe" << unreadable << notRegular;
    QTest::newRow("a device") << "device" << unreadable << notRegular;
    QTest::newRow("a folder") << "folder" << unreadable << notRegular;
    QTest::newRow("larger than 1 MiB") << "large" << unreadable
                                       << "je větší než 1 MiB. Zkontrolujte, zda je to opravdu zdk.ini.";
    QTest::newRow("1 MiB is still read") << "limit" << int(ExitStatus::Done) << "";
}

void tst_ZdkSettings::onlyARegularFileOfSaneSizeIsRead()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QString, says);

    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, "record");
    ZdkCopy zdk;
    QVERIFY(zdk.isValid());
    const QByteArray path = QFile::encodeName(zdk.settingsPath());
    if (kind == u"pipe") {
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
    } else if (kind == u"device") {
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), zdk.settingsPath()));
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(zdk.settingsPath()));
    } else {
        QByteArray text = "[Main]\nProgram=Nikdo\n";
        text += ';' + QByteArray((1 << 20) - text.size() - 2, 'x') + '\n';
        QCOMPARE(text.size(), 1 << 20);
        QVERIFY(zdk.writeSettingsText(kind == u"large" ? text + '\n' : text));
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out.txt"));

    const ZdkRun run = runZdk(zdk, {server.url(QStringLiteral("/zaznam")), "W", out});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, status);
    if (status == int(ExitStatus::Done)) {
        QCOMPARE(fileBytes(out), QByteArray("record"));
        return;
    }
    const QString err = QString::fromUtf8(run.err);
    const QString expected = QStringLiteral("ZDK: Soubor nastavení „%1“ nelze číst: %2\n");
    QVERIFY2(err.startsWith(expected.arg(zdk.settingsPath(), says)), qPrintable(err));
    // Nothing is done with settings that could not be read.
    QCOMPARE(server.requestedPaths(), QStringList());
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(tst_ZdkSettings)
#include "tst_zdk_settings.moc"
