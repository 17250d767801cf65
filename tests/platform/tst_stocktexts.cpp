#include "platform/StockTexts.h"
#include "tests/support/WidgetTestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

// Qt's own dialogs speak Czech, whatever the locale.
class tst_StockTexts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void messageBoxButtonsAreCzech();
    void fileDialogIsCzech();
};

void tst_StockTexts::initTestCase()
{
    QVERIFY(platform::installCzechStockTexts());
}

void tst_StockTexts::messageBoxButtonsAreCzech()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Ovzdušák2"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Zrušit"));
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Ano"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Ne"));
}

void tst_StockTexts::fileDialogIsCzech()
{
    QFileDialog dialog(nullptr, QStringLiteral("Ovzdušák2"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text(), QStringLiteral("Hledat v:"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("fileTypeLabel"))->text(), QStringLiteral("Soubory typu:"));
}

WIDGET_TEST_MAIN(tst_StockTexts)
#include "tst_stocktexts.moc"
