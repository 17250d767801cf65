#include "core/windowtext/WindowMatching.h"

#include <QTest>

class tst_WindowMatching : public QObject
{
    Q_OBJECT
private slots:
    void caption_data();
    void caption();
    void childText_data();
    void childText();
};

void tst_WindowMatching::caption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("matches");
    QTest::newRow("same") << "Ovzdušák2" << "Ovzdušák2" << true;
    QTest::newRow("offline caption is longer than a short wanted text") << "Ovzdušák2 [Offline]" << "Ovzdušák2" << false;
    QTest::newRow("ASCII letters ignore case") << "OVZDUšáK2" << "ovzdušák2" << true;
    QTest::newRow("accented letters compare exactly") << "OVZDUŠÁK2" << "Ovzdušák2" << false;
    QTest::newRow("only ten characters count") << "Stanice Kopec" << "Stanice KoXYZ" << true;
    QTest::newRow("difference within ten") << "Stanice Lopec" << "Stanice Kopec" << false;
    QTest::newRow("first ten equal") << "Stanice Kopec 1" << "Stanice Ko, jiná" << true;
    QTest::newRow("wanted of exactly ten") << "0123456789 a dál" << "0123456789" << true;
    QTest::newRow("caption shorter than wanted") << "Ovzduš" << "Ovzdušák2" << false;
    QTest::newRow("prefix of the default") << "Brambux" << "Brambux" << true;
    QTest::newRow("empty wanted matches only empty") << "Okno" << "" << false;
    QTest::newRow("both empty") << "" << "" << true;
    QTest::newRow("an accented letter is one character") << "ščřžýáíéúů" << "ščřžýXXXXX" << false;
}

void tst_WindowMatching::caption()
{
    QFETCH(QString, caption);
    QFETCH(QString, wanted);
    QFETCH(bool, matches);
    QCOMPARE(core::captionMatches(caption.toStdString(), wanted.toStdString()), matches);
}

void tst_WindowMatching::childText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("matches");
    QTest::newRow("same") << "Pocasi" << "Pocasi" << true;
    QTest::newRow("case of ASCII letters") << "POCASI" << "pocasi" << true;
    QTest::newRow("whole text counts") << "Pocasi2" << "Pocasi" << false;
    QTest::newRow("accented letter exact") << "Počasí" << "POČASÍ" << false;
    QTest::newRow("longer than what is read") << QString(300, u'x') << QString(300, u'x') << false;
    QTest::newRow("exactly what is read") << QString(255, u'x') << QString(255, u'X') << true;
    QTest::newRow("accented letters read as characters") << QString(255, u'š') << QString(255, u'š') << true;
    QTest::newRow("accented text longer than what is read") << QString(256, u'š') << QString(256, u'š') << false;
}

void tst_WindowMatching::childText()
{
    QFETCH(QString, text);
    QFETCH(QString, wanted);
    QFETCH(bool, matches);
    QCOMPARE(core::childTextMatches(text.toStdString(), wanted.toStdString()), matches);
}

QTEST_APPLESS_MAIN(tst_WindowMatching)
#include "tst_windowmatching.moc"
