#include "platform/DateTimeText.h"

#include <QLocale>
#include <QTest>

class tst_DateTimeText : public QObject
{
    Q_OBJECT
private slots:
    void shortDateBlankAndSeconds_data();
    void shortDateBlankAndSeconds();
    void nowIsToday();
};

void tst_DateTimeText::shortDateBlankAndSeconds_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Czech") << "cs_CZ" << QStringLiteral("05.03.26 7:04:09");
    QTest::newRow("C") << "C" << QStringLiteral("5 Mar 2026 07:04:09");
}

void tst_DateTimeText::shortDateBlankAndSeconds()
{
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const QString text = platform::dateTimeText(QDateTime(QDate(2026, 3, 5), QTime(7, 4, 9)));
    QLocale::setDefault(before);
    QCOMPARE(text, expected);
}

void tst_DateTimeText::nowIsToday()
{
    const QString text = platform::nowText();
    QVERIFY(text.startsWith(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) + u' '));
}

QTEST_APPLESS_MAIN(tst_DateTimeText)
#include "tst_datetimetext.moc"
