#include "tests/support/DesktopWithWindowManager.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

// Compact mode under a real window manager (openbox) on an X server of the
// test's own, at several scale factors: the window manager's frame is what
// the window's outer size counts.
class tst_CompactFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void outerFrameIsTheCompactSize_data();
    void outerFrameIsTheCompactSize();

private:
    DesktopWithWindowManager m_desktop;
};

void tst_CompactFrame::initTestCase()
{
    QVERIFY2(!m_desktop.start(QStringLiteral("1280x1024x24")).isEmpty(), "Xvfb or openbox did not start");
}

void tst_CompactFrame::outerFrameIsTheCompactSize_data()
{
    QTest::addColumn<QString>("scale");
    QTest::newRow("scale 1") << QStringLiteral("1");
    QTest::newRow("scale 1.5") << QStringLiteral("1.5");
    QTest::newRow("scale 2") << QStringLiteral("2");
}

void tst_CompactFrame::outerFrameIsTheCompactSize()
{
    QFETCH(QString, scale);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Data")));
    const QString program = folder.filePath(QStringLiteral("compact-window"));
    QVERIFY(QFile::copy(QStringLiteral(TEST_BIN_DIR "/compact-window"), program));
    QFile settings(program + QStringLiteral(".ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Obecne]\nOffline=1\n");
    settings.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_desktop.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    QProcess window;
    window.setProcessEnvironment(environment);
    window.setWorkingDirectory(folder.path());
    window.start(program, {});
    QVERIFY(window.waitForFinished(60000));
    QCOMPARE(window.exitCode(), 0);
    const QStringList report = QString::fromUtf8(window.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(report.size(), 2);

    // 182 × 125 of the program's pixels, to the device pixel that rounding costs.
    const QStringList frame = report[0].section(u' ', 1).split(u'x');
    const double factor = scale.toDouble();
    QVERIFY2(std::abs(frame[0].toInt() - 182 * factor) <= 1 && std::abs(frame[1].toInt() - 125 * factor) <= 1,
             qPrintable(report[0]));
    QCOMPARE(report[1], QStringLiteral("covered yes"));
}

QTEST_GUILESS_MAIN(tst_CompactFrame)
#include "tst_compactframe.moc"
