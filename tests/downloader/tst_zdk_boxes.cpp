#include "core/ExitStatus.h"
#include "downloader/DownloadRun.h"
#include "tests/downloader/ZdkProcess.h"
#include "tests/support/TestHttpServer.h"

#include <QHostAddress>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include <optional>

namespace {

quint16 closedPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// The tool's output, or nothing when it did not end cleanly.
std::optional<QString> runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The whole window tree. A window that another client closes during the walk
// stops xwininfo with BadWindow after part of the tree, so a walk that did not
// end cleanly is made again.
QString windowTree()
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (const auto tree = runTool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}))
            return *tree;
    }
    return QString();
}

// The titles of the X windows that belong to a process, as the window
// system sees them.
QStringList windowTitlesOf(qint64 pid)
{
    static const QRegularExpression line(QStringLiteral(R"re(^\s*(0x[0-9a-f]+) "(.*)": \("zdk" )re"),
                                         QRegularExpression::MultilineOption);
    QStringList titles;
    for (const QRegularExpressionMatch &match : line.globalMatch(windowTree())) {
        const auto owner =
            runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), match.captured(1), QStringLiteral("_NET_WM_PID")});
        if (owner && owner->trimmed().endsWith(QStringLiteral(" = %1").arg(pid)))
            titles.append(match.captured(2));
    }
    return titles;
}

const QString kDirMark = QStringLiteral("<dir>");
const QString kServerMark = QStringLiteral("<server>");

} // namespace

// The boxes: which one a run leaves to be shown, and from the real program
// as windows on the X server.
class tst_ZdkBoxes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void runLeavesItsBox_data();
    void runLeavesItsBox();
    void programShowsItsBoxAsAWindow_data();
    void programShowsItsBoxAsAWindow();
    void oneErrorBoxAtATime();
    void noBoxStillEndsWithTheRunsStatus_data();
    void noBoxStillEndsWithTheRunsStatus();

private:
    ZdkCopy m_zdk;
};

void tst_ZdkBoxes::initTestCase()
{
    QVERIFY(m_zdk.isValid());
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "these tests need an X server");
}

void tst_ZdkBoxes::runLeavesItsBox_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    // The whole text, or for an error its beginning; an error ends with a full stop.
    QTest::addColumn<QString>("text");

    const int information = QMessageBox::Information;
    const int critical = QMessageBox::Critical;
    const QString refused = QStringLiteral("http://127.0.0.1:%1/zaznam").arg(closedPort());

    QTest::newRow("version") << QStringList{"ver"} << 200 << int(ExitStatus::Done) << 1 << information
                             << "Informace o verzi"
                             << "Verze: 1.0\nBuild: 0001";
    QTest::newRow("help") << QStringList{"help"} << 200 << int(ExitStatus::Done) << 1 << information << "Nápověda"
                          << "Seznam parametrů:\nver       Zobrazí informaci o verzi\nhelp     Zobrazí toto okno";
    QTest::newRow("warning") << QStringList{} << 200 << int(ExitStatus::Warning) << 1 << critical << "Upozornění"
                             << "ZDK nelze spustit bez parametrů. Jejich seznam zobrazíte napsáním zdk help";
    QTest::newRow("fetch error") << QStringList{refused} << 200 << int(ExitStatus::FetchFailed) << 1 << critical
                                 << "ZDK" << QStringLiteral("Záznam z %1 nelze stáhnout: ").arg(refused);
    QTest::newRow("file error") << QStringList{"<server>/zaznam", "W", "<dir>/chybi/out.txt"} << 200
                                << int(ExitStatus::OutputFailed) << 1 << critical << "ZDK"
                                << "Záznam nelze zapsat do souboru „<dir>/chybi/out.txt“: ";
    QTest::newRow("refused answer shows nothing")
        << QStringList{"<server>/zaznam", "W", "<dir>/out.txt"} << 404 << int(ExitStatus::NotDelivered) << 0 << 0 << ""
        << "";
    QTest::newRow("written file shows nothing")
        << QStringList{"<server>/zaznam", "W", "<dir>/out.txt"} << 200 << int(ExitStatus::Done) << 0 << 0 << ""
        << "";
}

void tst_ZdkBoxes::runLeavesItsBox()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, answer);
    QFETCH(int, status);
    QFETCH(int, boxes);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(QString, text);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), answer, "record");
    arguments.replaceInStrings(kDirMark, dir.path());
    arguments.replaceInStrings(kServerMark, server.url(QString()));
    text.replace(kDirMark, dir.path());
    QVERIFY(m_zdk.writeSettings({}));

    std::vector<std::string> bytes;
    for (const QString &argument : arguments)
        bytes.push_back(argument.toStdString());
    DownloadRun download(bytes, m_zdk.settingsPath().toStdString());
    QCOMPARE(int(download.run()), status);

    QCOMPARE(download.box().has_value(), boxes == 1);
    if (!boxes)
        return;
    const core::Message &box = download.box()->message;
    QCOMPARE(box.icon == core::MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::Information, icon);
    QCOMPARE(QString::fromStdString(box.title), title);
    const QString boxText = QString::fromStdString(box.text);
    if (icon == QMessageBox::Critical && title == u"ZDK") {
        QVERIFY2(boxText.startsWith(text), qPrintable(boxText));
        QVERIFY2(boxText.endsWith(u'.'), qPrintable(boxText));
    } else {
        QCOMPARE(boxText, text);
    }
}

void tst_ZdkBoxes::programShowsItsBoxAsAWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("printedOut");
    QTest::addColumn<QByteArray>("printedErr");

    QTest::newRow("version") << QStringList{"ver"} << "Informace o verzi" << QByteArray("Verze: 1.0\nBuild: 0001\n")
                             << QByteArray();
    QTest::newRow("help") << QStringList{"help"} << "Nápověda" << QByteArray("Seznam parametrů:\n") << QByteArray();
    QTest::newRow("warning") << QStringList{} << "Upozornění" << QByteArray()
                             << QByteArray("Upozornění: ZDK nelze spustit bez parametrů.");
    // The fetch has run without widgets by then.
    QTest::newRow("fetch error") << QStringList{QStringLiteral("http://127.0.0.1:%1/").arg(closedPort())} << "ZDK"
                                 << QByteArray() << QByteArray("ZDK: Záznam z ");
    // And here the window search on the session bus has run as well.
    QTest::newRow("file error") << QStringList{"<server>/zaznam", "W", "<dir>/chybi/out.txt"} << "ZDK" << QByteArray()
                                << QByteArray("ZDK: Záznam nelze zapsat do souboru");
}

void tst_ZdkBoxes::programShowsItsBoxAsAWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, title);
    QFETCH(QByteArray, printedOut);
    QFETCH(QByteArray, printedErr);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestHttpServer server;
    QVERIFY(server.port());
    server.route(QStringLiteral("/zaznam"), 200, "record");
    arguments.replaceInStrings(kDirMark, dir.path());
    arguments.replaceInStrings(kServerMark, server.url(QString()));
    QVERIFY(m_zdk.writeSettings({}));

    QProcess zdk;
    startZdk(zdk, m_zdk, arguments, environmentWithDisplay());
    QVERIFY(zdk.waitForStarted());
    // The box waits for a person, so the program is still running while it is seen.
    const qint64 pid = zdk.processId();
    QTRY_VERIFY_WITH_TIMEOUT(zdk.state() != QProcess::Running || windowTitlesOf(pid).contains(title), 20000);
    QCOMPARE(zdk.state(), QProcess::Running);
    QVERIFY(windowTitlesOf(pid).contains(title));

    QByteArray out, err;
    // Printed before the box came up.
    QTRY_VERIFY((out += zdk.readAllStandardOutput(), err += zdk.readAllStandardError(),
                 out.startsWith(printedOut) && err.contains(printedErr)));

    zdk.kill();
    QVERIFY(zdk.waitForFinished());
}

// A station that stays down makes every update fail: while one error box
// waits for its answer, the next downloaders print their message and end.
void tst_ZdkBoxes::oneErrorBoxAtATime()
{
    const QStringList refused{QStringLiteral("http://127.0.0.1:%1/zaznam").arg(closedPort())};
    QVERIFY(m_zdk.writeSettings({}));

    QProcess first;
    startZdk(first, m_zdk, refused, environmentWithDisplay());
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(windowTitlesOf(first.processId()).contains(QStringLiteral("ZDK")), 20000);

    for (int next = 0; next < 2; ++next) {
        const ZdkRun run = runZdk(m_zdk, refused, environmentWithDisplay());
        QVERIFY2(run.finished, "a second box is waiting");
        QCOMPARE(run.exitCode, int(ExitStatus::FetchFailed));
        QVERIFY2(run.err.startsWith("ZDK: Záznam z http://127.0.0.1:"), run.err.constData());
    }
    QCOMPARE(first.state(), QProcess::Running);

    // Once the box is gone, the next failure has one again.
    first.kill();
    QVERIFY(first.waitForFinished());
    QProcess again;
    startZdk(again, m_zdk, refused, environmentWithDisplay());
    QVERIFY(again.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(windowTitlesOf(again.processId()).contains(QStringLiteral("ZDK")), 20000);
    again.kill();
    QVERIFY(again.waitForFinished());
}

void tst_ZdkBoxes::noBoxStillEndsWithTheRunsStatus_data()
{
    QTest::addColumn<bool>("boxProgram");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("why");
    QTest::newRow("no box program") << false << QByteArray() << QByteArray("ZDK: okno se zprávou nelze zobrazit: ");
    QTest::newRow("no X server behind DISPLAY")
        << true << QByteArray(":77") << QByteArray("ZDK: nebylo nalezeno žádné grafické prostředí (DISPLAY=„:77“");
}

// Without its box program, or with a display that cannot be reached, zdk
// still ends with its status and says why no box came.
void tst_ZdkBoxes::noBoxStillEndsWithTheRunsStatus()
{
    QFETCH(bool, boxProgram);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, why);
    QVERIFY(m_zdk.writeSettings({}));
    const QString box = m_zdk.filePath(QStringLiteral("zdk-box"));
    if (!boxProgram)
        QVERIFY(QFile::remove(box));
    QProcessEnvironment environment = environmentWithDisplay();
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), QString::fromUtf8(display));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/zaznam").arg(closedPort());
    const ZdkRun run = runZdk(m_zdk, {refused}, environment);
    if (!boxProgram)
        QVERIFY(QFile::copy(QStringLiteral(TEST_BIN_DIR "/zdk-box"), box));

    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, int(ExitStatus::FetchFailed));
    QVERIFY2(run.err.startsWith("ZDK: Záznam z " + refused.toUtf8()), run.err.constData());
    QVERIFY2(run.err.contains(why), run.err.constData());
}

QTEST_MAIN(tst_ZdkBoxes)
#include "tst_zdk_boxes.moc"
