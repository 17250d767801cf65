#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// The real program started where no display server can be reached.
class tst_NoDisplay : public QObject
{
    Q_OBJECT
private slots:
    void endsWithACzechMessage_data();
    void endsWithACzechMessage();
};

void tst_NoDisplay::endsWithACzechMessage_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("named");
    QTest::newRow("no display at all") << QString() << QString() << QString() << QStringLiteral("DISPLAY nenastaveno");
    // No X server listens on display 9999 here.
    QTest::newRow("display names no server") << QString() << QStringLiteral(":9999") << QString()
                                             << QStringLiteral("DISPLAY=„:9999“");
    QTest::newRow("wayland socket names nothing") << QStringLiteral("wayland") << QString()
                                                  << QStringLiteral("ovzdusak2-no-compositor")
                                                  << QStringLiteral("WAYLAND_DISPLAY=„ovzdusak2-no-compositor“");
}

void tst_NoDisplay::endsWithACzechMessage()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, named);
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/.X11-unix/X9999")));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    if (!waylandDisplay.isEmpty())
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);

    QTemporaryDir folder;
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral(TEST_BIN_DIR "/ovzdusak2"), {});
    QVERIFY(program.waitForFinished(30000));

    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 2);
    QVERIFY2(errors.contains(QStringLiteral("Ovzdušák2: nebylo nalezeno žádné grafické prostředí")), qPrintable(errors));
    QVERIFY2(errors.contains(named), qPrintable(errors));
    QVERIFY2(!errors.contains(QStringLiteral("Reinstalling")), qPrintable(errors));
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

QTEST_GUILESS_MAIN(tst_NoDisplay)
#include "tst_nodisplay.moc"
