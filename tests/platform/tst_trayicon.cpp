#include "platform/TrayIcon.h"
#include "tests/support/WidgetTestMain.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QTest>
#include <QTextDocument>

namespace {

// What a label shows of its text: plain text as it stands, rich text as rendered.
QString shownText(const QLabel *label)
{
    if (!Qt::mightBeRichText(label->text()))
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

QWidget *topLevelOfClass(const char *className)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), className) == 0 && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

// The classic tray: an XEmbed tray (trayer) on an X server of this test's own.
class tst_TrayIcon : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void toolTipIsPlainText_data();
    void toolTipIsPlainText();

private:
    QProcess m_tray;
};

void tst_TrayIcon::initTestCase()
{
    m_tray.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top")});
    QVERIFY2(m_tray.waitForStarted(), "trayer is missing");
    QTRY_VERIFY(QSystemTrayIcon::isSystemTrayAvailable());
}

void tst_TrayIcon::cleanupTestCase()
{
    m_tray.terminate();
    m_tray.waitForFinished();
}

void tst_TrayIcon::toolTipIsPlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("markup in the first line") << QStringLiteral("Ovzdušák <b>Brno</b>\njasno, vítr 90° (2m/s)\n1.1.2026 10:00:00");
    QTest::newRow("an error page") << QStringLiteral("<html><h1>502 Bad Gateway</h1></html>");
    QTest::newRow("entities") << QStringLiteral("a &lt; b &amp; c");
    QTest::newRow("plain lines") << QStringLiteral("Ovzdušák Brno\njasno\n1.1.2026 10:00:00");
}

void tst_TrayIcon::toolTipIsPlainText()
{
    QFETCH(QString, text);
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    platform::TrayIcon icon{QIcon(picture)};
    icon.setToolTip(text);
    icon.show();
    QWidget *trayWindow = nullptr;
    QTRY_VERIFY((trayWindow = topLevelOfClass("QSystemTrayIconSys")));

    QHelpEvent ask(QEvent::ToolTip, QPoint(4, 4), trayWindow->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(trayWindow, &ask);
    QLabel *tip = nullptr;
    QTRY_VERIFY((tip = qobject_cast<QLabel *>(topLevelOfClass("QTipLabel"))));
    QCOMPARE(shownText(tip), text);
}

WIDGET_TEST_MAIN(tst_TrayIcon)
#include "tst_trayicon.moc"
