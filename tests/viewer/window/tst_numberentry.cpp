#include "viewer/window/NumberEntry.h"

#include <QTest>

// Texts typed one after another into a field that held "30", then the field
// is left: which of them took effect, and what leaving it says.
class tst_NumberEntry : public QObject
{
    Q_OBJECT
private slots:
    void typingThenLeaving_data();
    void typingThenLeaving();
    void programTextIsInEffectAsItIs();
};

void tst_NumberEntry::typingThenLeaving_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("tookEffect");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("inEffect");
    QTest::newRow("emptied, then a new number") << QStringList{"", "4", "45"} << QStringList{"4", "45"} << QString()
                                                << "45";
    QTest::newRow("emptied and left") << QStringList{""} << QStringList{}
                                      << "'' is not a valid integer value" << "30";
    QTest::newRow("a lone minus on the way to a number")
        << QStringList{"-", "-5"} << QStringList{"-5"} << QString() << "-5";
    QTest::newRow("letters") << QStringList{"a", "ab", "abc"} << QStringList{}
                             << "'abc' is not a valid integer value" << "30";
    QTest::newRow("beyond 32 bits never takes effect")
        << QStringList{"9999999999", "99999999999"} << QStringList{}
        << "'99999999999' is not a valid integer value" << "30";
    QTest::newRow("a number, then letters after it: back to the number before the typing")
        << QStringList{"3", "3x"} << QStringList{"3"} << "'3x' is not a valid integer value" << "30";
    QTest::newRow("hexadecimal is a number") << QStringList{"$", "$1", "$1F"} << QStringList{"$1", "$1F"} << QString()
                                             << "$1F";
    QTest::newRow("back to what was in effect") << QStringList{"3", "30"} << QStringList{"3", "30"} << QString()
                                                << "30";
}

void tst_NumberEntry::typingThenLeaving()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, tookEffect);
    QFETCH(QString, message);
    QFETCH(QString, inEffect);
    NumberEntry entry(QStringLiteral("30"));
    QStringList took;
    for (const QString &text : typed) {
        if (entry.typed(text))
            took.append(text);
    }
    QCOMPARE(took, tookEffect);
    const auto refusal = entry.finished(typed.constLast());
    QCOMPARE(refusal ? refusal->message : QString(), message);
    QCOMPARE(refusal ? refusal->restored : typed.constLast(), inEffect);
    QCOMPARE(entry.inEffect(), inEffect);
}

// Loaded from the settings file, a bad number stays; leaving the field
// untouched says nothing, and a typed text refused goes back to it.
void tst_NumberEntry::programTextIsInEffectAsItIs()
{
    NumberEntry entry(QStringLiteral("30"));
    entry.setByProgram(QStringLiteral("x"));
    QCOMPARE(entry.inEffect(), QStringLiteral("x"));
    QVERIFY(!entry.finished(QStringLiteral("x")));
    QVERIFY(!entry.typed(QStringLiteral("xy")));
    const auto refusal = entry.finished(QStringLiteral("xy"));
    QVERIFY(refusal);
    QCOMPARE(refusal->restored, QStringLiteral("x"));
}

QTEST_APPLESS_MAIN(tst_NumberEntry)
#include "tst_numberentry.moc"
