#include "platform/ImageList.h"
#include "platform/ElidingComboBox.h"
#include "platform/Pie.h"
#include "platform/StatusBar.h"
#include "platform/UpDown.h"
#include "tests/support/WidgetTestMain.h"

#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QAbstractItemView>
#include <QLabel>
#include <QtMath>

using namespace platform;

namespace {

// The colour at a direction (degrees counter-clockwise from 3 o'clock),
// halfway between the centre and the rim of the pie.
QColor colourAt(const QImage &image, qreal degrees)
{
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    const qreal radians = qDegreesToRadians(degrees);
    const QPointF at = centre + QPointF(std::cos(radians) * image.width() / 4.0, -std::sin(radians) * image.height() / 4.0);
    return image.pixelColor(at.toPoint());
}

QImage rendered(Pie &pie)
{
    pie.resize(200, 180);
    QImage image(pie.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    pie.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class tst_Widgets : public QObject
{
    Q_OBJECT
private slots:
    void pieDrawsTheSectorBetweenItsAngles_data();
    void pieDrawsTheSectorBetweenItsAngles();
    void imageListDrawsAtTheScreenDensity();
    void upDownStepsOnlyWithinItsRange_data();
    void upDownStepsOnlyWithinItsRange();
    void statusBarPanels();
    void listShowsItsTextElidedAndWhole();
};

void tst_Widgets::pieDrawsTheSectorBetweenItsAngles_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<qreal>("inside");
    QTest::addColumn<qreal>("outside");
    // From 9 o'clock counter-clockwise round to 12 o'clock: three quarters.
    QTest::newRow("initial, lower left") << 180 << 90 << 225.0 << 135.0;
    QTest::newRow("initial, lower right") << 180 << 90 << 315.0 << 135.0;
    QTest::newRow("initial, upper right") << 180 << 90 << 45.0 << 135.0;
    QTest::newRow("wind from 270") << 262 << 278 << 270.0 << 90.0;
    QTest::newRow("across 3 o'clock, not normalised") << 347 << 363 << 0.0 << 180.0;
    QTest::newRow("negative start") << -8 << 8 << 0.0 << 30.0;
}

void tst_Widgets::pieDrawsTheSectorBetweenItsAngles()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(qreal, inside);
    QFETCH(qreal, outside);
    Pie pie;
    pie.setAngles(start, end);
    QCOMPARE(pie.startAngle(), start);
    QCOMPARE(pie.endAngle(), end);
    const QImage image = rendered(pie);
    QCOMPARE(colourAt(image, inside), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(colourAt(image, outside), QColor(Qt::white));
}

void tst_Widgets::imageListDrawsAtTheScreenDensity()
{
    const ImageList list(QSize(16, 16), 3, [](QPainter &painter, const QRect &bounds, int index) {
        painter.fillRect(bounds, index == 0 ? Qt::red : Qt::blue);
    });
    QCOMPARE(list.pixmap(0).size(), QSize(16, 16));
    const QPixmap sharp = list.pixmap(1, 2.0);
    QCOMPARE(sharp.size(), QSize(32, 32));
    QCOMPARE(sharp.deviceIndependentSize(), QSizeF(16, 16));
    QCOMPARE(sharp.toImage().pixelColor(31, 31), QColor(Qt::blue));
    QCOMPARE(list.icon(0).pixmap(QSize(32, 32)).toImage().pixelColor(20, 20), QColor(Qt::red));
    QVERIFY(list.pixmap(3).isNull());
    QVERIFY(list.pixmap(-1).isNull());
    QVERIFY(list.icon(3).isNull());
}

void tst_Widgets::upDownStepsOnlyWithinItsRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("after");
    QTest::newRow("up") << "30" << 1 << "31";
    QTest::newRow("down") << "30" << -1 << "29";
    QTest::newRow("stops at the top") << "100" << 1 << "100";
    QTest::newRow("stops at zero") << "0" << -1 << "0";
    QTest::newRow("typed value above the range comes back in") << "250" << 1 << "100";
    QTest::newRow("typed text that is no number starts from zero") << "abc" << 1 << "1";
}

void tst_Widgets::upDownStepsOnlyWithinItsRange()
{
    QFETCH(QString, text);
    QFETCH(int, steps);
    QFETCH(QString, after);
    QLineEdit edit(text);
    UpDown arrows(&edit, 0, 100);
    // Typed text is left alone until an arrow is used.
    QCOMPARE(edit.text(), text);
    const QList<QToolButton *> buttons = arrows.findChildren<QToolButton *>();
    QCOMPARE(buttons.size(), 2);
    buttons[steps > 0 ? 0 : 1]->click();
    QCOMPARE(edit.text(), after);
}

void tst_Widgets::statusBarPanels()
{
    StatusBar bar({110, 110});
    bar.resize(451, 19);
    bar.show();
    QCOMPARE(bar.panelCount(), 3);
    // At their designed widths the panels leave the last one from x 220 on.
    QCOMPARE(bar.lastPanelLeft(), 220);
    bar.setPanelText(2, QStringLiteral("Odkaz"));
    bar.setPanelText(3, QStringLiteral("beyond the last panel"));
    QCOMPARE(bar.panelText(2), QStringLiteral("Odkaz"));
    QCOMPARE(bar.panelText(0), QString());
    QCOMPARE(bar.panelText(3), QString());

    // A date that needs more than its panel widens it; the last panel elides
    // what it cannot show and offers the whole text as its tooltip.
    const QString date = QStringLiteral("Wednesday, 16 December 2026 04:13:59 PM");
    bar.setPanelText(0, date);
    QVERIFY(bar.panelRect(0).width() >= bar.fontMetrics().horizontalAdvance(date));
    QCOMPARE(bar.lastPanelLeft(), bar.panelRect(1).right() + 1 + 2);
    const QString link = QString(80, u'x');
    bar.setPanelText(2, link);
    const auto *last = bar.findChild<QLabel *>(QStringLiteral("panel3"));
    QVERIFY(last->text().endsWith(QChar(0x2026)));
    QCOMPARE(last->toolTip(), link);
    QCOMPARE(last->accessibleName(), link);
}

// A list narrower than its entry shows it shortened, with the whole text as
// its tooltip, and opens wide enough for the whole entry.
void tst_Widgets::listShowsItsTextElidedAndWhole()
{
    ElidingComboBox list;
    const QString entry = QStringLiteral("Ostrava-Poruba, Hlavní třída 17. listopadu");
    list.addItems({QStringLiteral("Brno"), entry});
    list.resize(129, 21);
    list.show();
    QCOMPARE(list.shownText(), QStringLiteral("Brno"));
    QCOMPARE(list.toolTip(), QString());

    list.setCurrentIndex(1);
    QVERIFY(list.shownText().endsWith(QChar(0x2026)));
    QVERIFY(entry.startsWith(list.shownText().chopped(1)));
    QCOMPARE(list.toolTip(), entry);

    list.showPopup();
    QVERIFY(list.view()->width() >= list.fontMetrics().horizontalAdvance(entry));
    list.hidePopup();
}

WIDGET_TEST_MAIN(tst_Widgets)
#include "tst_widgets.moc"
