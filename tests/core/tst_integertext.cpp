#include "core/Error.h"
#include "core/text/IntegerText.h"

#include <QTest>

using namespace core;

class tst_IntegerText : public QObject
{
    Q_OBJECT
private slots:
    void convertsWholeNumbers_data();
    void convertsWholeNumbers();
    void rejectsOtherTexts_data();
    void rejectsOtherTexts();
    void fallsBackToDefault();
};

void tst_IntegerText::convertsWholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("leading blanks") << "   15" << 15;
    QTest::newRow("minus") << "-12" << -12;
    QTest::newRow("plus") << "+12" << 12;
    QTest::newRow("blanks before sign") << "  -3" << -3;
    QTest::newRow("hex with dollar") << "$1F" << 31;
    QTest::newRow("hex with 0x") << "0x1f" << 31;
    QTest::newRow("hex with 0X") << "0XFF" << 255;
    QTest::newRow("negative hex") << "-$10" << -16;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL);
    QTest::newRow("largest hex") << "$7FFFFFFF" << 2147483647;
}

void tst_IntegerText::convertsWholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(StrToInt(text.toStdString()), expected);
    QCOMPARE(tryStrToInt(text.toStdString()), std::optional<int>(expected));
}

void tst_IntegerText::rejectsOtherTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("decimal point") << "1.5";
    QTest::newRow("decimal comma") << "1,5";
    QTest::newRow("trailing blank") << "12 ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("digits then letters") << "12abc";
    QTest::newRow("sign only") << "-";
    QTest::newRow("two signs") << "--1";
    QTest::newRow("blank after sign") << "- 1";
    QTest::newRow("dollar only") << "$";
    QTest::newRow("0x only") << "0x";
    QTest::newRow("hex digit without prefix") << "1F";
    QTest::newRow("one past largest") << "2147483648";
    QTest::newRow("one below smallest") << "-2147483649";
    QTest::newRow("hex past largest") << "$80000000";
    QTest::newRow("huge") << "99999999999999999999";
    QTest::newRow("tab before") << "\t5";
    QTest::newRow("degree sign") << "5°";
}

void tst_IntegerText::rejectsOtherTexts()
{
    QFETCH(QString, text);
    QCOMPARE(tryStrToInt(text.toStdString()), std::nullopt);
    try {
        StrToInt(text.toStdString());
        QFAIL("no error raised");
    } catch (const Error &error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

void tst_IntegerText::fallsBackToDefault()
{
    QCOMPARE(StrToIntDef("12", 5), 12);
    QCOMPARE(StrToIntDef("1.5", 5), 5);
    QCOMPARE(StrToIntDef("", -1), -1);
}

QTEST_APPLESS_MAIN(tst_IntegerText)
#include "tst_integertext.moc"
