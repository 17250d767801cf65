#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// The libraries an ELF file names itself (readelf), or that it loads with
// theirs (ldd).
QStringList libraries(const QString &tool, const QString &file)
{
    QProcess process;
    process.start(tool, tool == u"readelf" ? QStringList{QStringLiteral("-d"), file} : QStringList{file});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {QStringLiteral("(%1 failed on %2)").arg(tool, file)};
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QRegularExpression name(tool == u"readelf" ? QStringLiteral(R"(\(NEEDED\).*\[(\S+)\])")
                                                      : QStringLiteral(R"(^\s*(\S+\.so\S*))"),
                                  QRegularExpression::MultilineOption);
    QStringList found;
    for (const QRegularExpressionMatch &match : name.globalMatch(output))
        found << match.captured(1);
    return found;
}

} // namespace

// The web engine is more than half of what the program would load: the
// program itself never links it; its page helper and the module that the
// program loads only where the helper cannot be embedded do.
class tst_WebLibraries : public QObject
{
    Q_OBJECT
private slots:
    void webEngineOnlyInThePageView_data();
    void webEngineOnlyInThePageView();
};

void tst_WebLibraries::webEngineOnlyInThePageView_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("webEngine");
    QTest::newRow("the program") << "ovzdusak2"
                                 << "readelf" << false;
    QTest::newRow("the program with its libraries' libraries") << "ovzdusak2"
                                                               << "ldd" << false;
    QTest::newRow("the page helper") << "ovzdusak2-web"
                                     << "readelf" << true;
    QTest::newRow("the in-process module") << "ovzdusak2-pageview.so"
                                           << "readelf" << true;
}

void tst_WebLibraries::webEngineOnlyInThePageView()
{
    QFETCH(QString, file);
    QFETCH(QString, tool);
    QFETCH(bool, webEngine);
    const QStringList found = libraries(tool, QDir(QStringLiteral(TEST_BIN_DIR)).filePath(file));
    QVERIFY2(found.contains(QStringLiteral("libQt6Core.so.6")), qPrintable(found.join(u' ')));
    QCOMPARE(!found.filter(QStringLiteral("libQt6WebEngine")).isEmpty(), webEngine);
    if (!webEngine)
        QVERIFY2(found.filter(QStringLiteral("libQt6Quick")).isEmpty(), qPrintable(found.join(u' ')));
}

QTEST_GUILESS_MAIN(tst_WebLibraries)
#include "tst_weblibraries.moc"
