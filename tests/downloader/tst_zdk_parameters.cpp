#include "downloader/Parameters.h"

#include <QTest>

namespace {

// The arguments as a command line gives them.
Parameters parametersOf(const QByteArrayList &arguments)
{
    std::vector<std::string> bytes;
    for (const QByteArray &argument : arguments)
        bytes.push_back(argument.toStdString());
    return Parameters(bytes);
}

Parameters parametersOf(const QStringList &arguments)
{
    QByteArrayList bytes;
    for (const QString &argument : arguments)
        bytes.append(argument.toUtf8());
    return parametersOf(bytes);
}

} // namespace

class tst_ZdkParameters : public QObject
{
    Q_OBJECT
private slots:
    void boxWordsAreExact_data();
    void boxWordsAreExact();
    void fileFallbackNeedsCapitalW_data();
    void fileFallbackNeedsCapitalW();
    void fileNameIsJoinedFromUpToFiveWords_data();
    void fileNameIsJoinedFromUpToFiveWords();
    void numberingSkipsEmptyArguments();
};

void tst_ZdkParameters::boxWordsAreExact_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("version");
    QTest::addColumn<bool>("help");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("empty");

    QTest::newRow("ver") << QStringList{"ver"} << true << false << "ver" << false;
    QTest::newRow("help") << QStringList{"help"} << false << true << "help" << false;
    QTest::newRow("VER is an address") << QStringList{"VER"} << false << false << "VER" << false;
    QTest::newRow("Help is an address") << QStringList{"Help"} << false << false << "Help" << false;
    QTest::newRow("ver with a blank is an address") << QStringList{"ver "} << false << false << "ver " << false;
    QTest::newRow("ver as second word counts not") << QStringList{"http://127.0.0.1/a", "ver"} << false << false
                                                   << "http://127.0.0.1/a" << false;
    QTest::newRow("address kept unchanged") << QStringList{"http://example.org/a b?x=\"1\""} << false << false
                                            << "http://example.org/a b?x=\"1\"" << false;
    QTest::newRow("nothing") << QStringList{} << false << false << "" << true;
    QTest::newRow("only empty arguments") << QStringList{"", ""} << false << false << "" << true;
}

void tst_ZdkParameters::boxWordsAreExact()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, version);
    QFETCH(bool, help);
    QFETCH(QString, address);
    QFETCH(bool, empty);

    const Parameters parameters = parametersOf(arguments);
    QCOMPARE(parameters.asksForVersion(), version);
    QCOMPARE(parameters.asksForHelp(), help);
    QCOMPARE(QString::fromStdString(parameters.address()), address);
    QCOMPARE(parameters.isEmpty(), empty);
}

void tst_ZdkParameters::fileFallbackNeedsCapitalW_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("file");

    QTest::newRow("W") << QStringList{"http://127.0.0.1/", "W", "out.txt"} << true;
    QTest::newRow("w") << QStringList{"http://127.0.0.1/", "w", "out.txt"} << false;
    QTest::newRow("WW") << QStringList{"http://127.0.0.1/", "WW", "out.txt"} << false;
    QTest::newRow("W with a trailing blank") << QStringList{"http://127.0.0.1/", "W ", "out.txt"} << false;
    QTest::newRow("no second parameter") << QStringList{"http://127.0.0.1/"} << false;
    QTest::newRow("W as third parameter") << QStringList{"http://127.0.0.1/", "x", "W"} << false;
}

void tst_ZdkParameters::fileFallbackNeedsCapitalW()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, file);

    QCOMPARE(parametersOf(arguments).wantsFile(), file);
}

void tst_ZdkParameters::fileNameIsJoinedFromUpToFiveWords_data()
{
    QTest::addColumn<QByteArrayList>("words");
    QTest::addColumn<QByteArray>("fileName");

    QTest::newRow("one word") << QByteArrayList{"zaznam.txt"} << QByteArray("zaznam.txt");
    QTest::newRow("folder with a blank, unquoted") << QByteArrayList{"/tmp/Moje", "soubory/zaznam.txt"}
                                                   << QByteArray("/tmp/Moje soubory/zaznam.txt");
    QTest::newRow("quoted name keeps its blanks") << QByteArrayList{"/tmp/a  b   c.txt"}
                                                  << QByteArray("/tmp/a  b   c.txt");
    QTest::newRow("quoted pieces joined by one blank") << QByteArrayList{"a  b", "c"} << QByteArray("a  b c");
    QTest::newRow("five words") << QByteArrayList{"1", "2", "3", "4", "5"} << QByteArray("1 2 3 4 5");
    QTest::newRow("more than five keep five") << QByteArrayList{"1", "2", "3", "4", "5", "6", "7"}
                                              << QByteArray("1 2 3 4 5");
    QTest::newRow("czech name") << QByteArrayList{"Počasí", "v", "Brně.txt"} << QByteArray("Počasí v Brně.txt");
    QTest::newRow("bytes that are no UTF-8 stay as given") << QByteArrayList{"Po\xe8" "as\xed", "v.txt"}
                                                           << QByteArray("Po\xe8" "as\xed v.txt");
    QTest::newRow("no name") << QByteArrayList{} << QByteArray();
}

void tst_ZdkParameters::fileNameIsJoinedFromUpToFiveWords()
{
    QFETCH(QByteArrayList, words);
    QFETCH(QByteArray, fileName);

    const Parameters parameters = parametersOf(QByteArrayList{"http://127.0.0.1/", "W"} + words);
    QCOMPARE(QByteArray::fromStdString(parameters.fileName()), fileName);
}

void tst_ZdkParameters::numberingSkipsEmptyArguments()
{
    // An empty argument is what an empty pair of quotes leaves: it takes no number.
    const Parameters parameters = parametersOf(QByteArrayList{"", "http://127.0.0.1/x", "", "W", "a", "", "b"});
    QCOMPARE(parameters.count(), 4);
    QCOMPARE(QString::fromStdString(parameters.address()), QStringLiteral("http://127.0.0.1/x"));
    QVERIFY(parameters.wantsFile());
    QCOMPARE(QByteArray::fromStdString(parameters.fileName()), QByteArray("a b"));
    QCOMPARE(QString::fromStdString(parameters.at(5)), QString());
    QCOMPARE(QString::fromStdString(parameters.at(0)), QString());
}

QTEST_APPLESS_MAIN(tst_ZdkParameters)
#include "tst_zdk_parameters.moc"
