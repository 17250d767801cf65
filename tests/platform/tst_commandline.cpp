#include "platform/CommandLine.h"

#include <QTest>

class tst_CommandLine : public QObject
{
    Q_OBJECT
private slots:
    void splitsParameters_data();
    void splitsParameters();
};

void tst_CommandLine::splitsParameters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parameters");
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("blanks only") << "   \t " << QStringList();
    QTest::newRow("one address") << "http://example.org/a?b=c" << QStringList{"http://example.org/a?b=c"};
    QTest::newRow("runs of blanks and tabs") << "  ver \t\r\n help  " << QStringList{"ver", "help"};
    QTest::newRow("quoted stretch keeps blanks") << "a W \"/tmp/my  file.txt\"" << QStringList{"a", "W", "/tmp/my  file.txt"};
    QTest::newRow("quotes inside a parameter") << "ab\"c d\"ef" << QStringList{"abc def"};
    QTest::newRow("unclosed quote runs to the end") << "a \"b c" << QStringList{"a", "b c"};
    QTest::newRow("empty quotes skipped where a parameter begins") << "a \"\" b" << QStringList{"a", "b"};
    QTest::newRow("empty quotes at start") << "\"\"a" << QStringList{"a"};
    QTest::newRow("unquoted words stay apart") << "u W /tmp/Moje soubory/x.txt"
                                               << QStringList{"u", "W", "/tmp/Moje", "soubory/x.txt"};
    QTest::newRow("diacritics") << "Žďár \"nad Sázavou\"" << QStringList{"Žďár", "nad Sázavou"};
}

void tst_CommandLine::splitsParameters()
{
    QFETCH(QString, text);
    QFETCH(QStringList, parameters);
    QCOMPARE(platform::splitCommandLine(text), parameters);
}

QTEST_APPLESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
