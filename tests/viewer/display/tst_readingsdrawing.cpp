#include "viewer/window/MainWindow.h"

#include "platform/ProfileFile.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <memory>

// What the readings panel paints, read from grabs of it.
namespace {

double luminance(const QColor &colour)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QImage grabbed(QWidget *widget, const QRect &area = {})
{
    return widget->grab(area.isNull() ? widget->rect() : area).toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels in which two pictures of the same place differ.
qsizetype differing(const QImage &a, const QImage &b)
{
    qsizetype count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

// The strongest contrast any pixel of the area has against the background.
double strongestContrast(const QImage &picture, const QRect &area, const QColor &background)
{
    double strongest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = qMax(strongest, contrast(picture.pixelColor(x, y), background));
    }
    return strongest;
}

// The qt6ct "darker" scheme's colours.
QPalette darkPalette()
{
    QPalette dark;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, QColor(0x22, 0x20, 0x20));
        dark.setColor(group, QPalette::WindowText, Qt::white);
        dark.setColor(group, QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
        dark.setColor(group, QPalette::Text, Qt::white);
        dark.setColor(group, QPalette::Button, QColor(0x42, 0x42, 0x45));
        dark.setColor(group, QPalette::ButtonText, Qt::white);
    }
    return dark;
}

} // namespace

class tst_ReadingsDrawing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void nothingIsDrawnBeforeTheFirstRecord();
    void textsLieOverThePie_data();
    void textsLieOverThePie();
    void drawingsKeepTheSchemesContrast();

private:
    void deliver(const QString &record) { control<QLineEdit>(m_window, "recordEdit")->setText(record); }

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
    QWidget *m_panel = nullptr;
};

void tst_ReadingsDrawing::init()
{
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeSettings("[Obecne]\nStartOvz=0\n");
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_panel = control<QWidget>(m_window, "readingsPanel");
}

void tst_ReadingsDrawing::cleanup()
{
    m_window.reset();
    m_folder.reset();
    QFile::remove(platform::settingsFilePath());
}

// Before the first record there is no wind to draw, and no age to count.
void tst_ReadingsDrawing::nothingIsDrawnBeforeTheFirstRecord()
{
    QVERIFY(!control<QWidget>(m_panel, "windPie")->isVisible());
    QCOMPARE(control<QLabel>(m_panel, "ageCaption")->text(), QStringLiteral("Zatím žádné měření"));
    QCOMPARE(control<QLabel>(m_panel, "ageLabel")->text(), QString());
    deliver(QStringLiteral("Kopec|135|7||Oblačno|-5"));
    QVERIFY(control<QWidget>(m_panel, "windPie")->isVisible());
    QCOMPARE(control<QLabel>(m_panel, "ageCaption")->text(), QStringLiteral("Aktualizováno před"));
    QCOMPARE(control<QLabel>(m_panel, "ageLabel")->text(), QStringLiteral("0"));
}

void tst_ReadingsDrawing::textsLieOverThePie_data()
{
    QTest::addColumn<QString>("record");
    QTest::newRow("wind from the north-west, under the wind's text") << QStringLiteral("Kopec|135|7||Oblačno|-5");
    QTest::newRow("wind from the south, under the cloudiness and age")
        << QStringLiteral("Kopec|250|7||polojasno|12");
}

// Every letter shows as much over the pie as it would without it.
void tst_ReadingsDrawing::textsLieOverThePie()
{
    QFETCH(QString, record);
    if (!record.isEmpty())
        deliver(record);
    QWidget *pie = control<QWidget>(m_panel, "windPie");
    QVERIFY(pie->isVisible());
    const QList<QLabel *> texts = m_panel->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    const auto inkOfTexts = [&] {
        const QImage with = grabbed(m_panel, pie->geometry());
        for (QLabel *text : texts)
            text->setVisible(text->objectName() == QLatin1String("thermometerPicture"));
        const QImage without = grabbed(m_panel, pie->geometry());
        for (QLabel *text : texts)
            text->setVisible(true);
        return differing(with, without);
    };
    const qsizetype overThePie = inkOfTexts();
    pie->hide();
    const qsizetype alone = inkOfTexts();
    pie->show();
    QVERIFY(alone > 200);
    QVERIFY2(overThePie * 100 >= alone * 95,
             qPrintable(QStringLiteral("%1 pixels of text over the pie, %2 without it").arg(overThePie).arg(alone)));
}

// In a dark scheme the pie's outline and the thermometer's scale stand out
// from the panel as a drawing must (3:1), not grey on dark.
void tst_ReadingsDrawing::drawingsKeepTheSchemesContrast()
{
    m_window->setPalette(darkPalette());
    deliver(QStringLiteral("Kopec|90|7||jasno|-5"));
    const QColor background = m_panel->palette().color(QPalette::Base);
    QCOMPARE(background, QColor(0x3d, 0x3d, 0x3d));
    const QImage panel = grabbed(m_panel).scaled(m_panel->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);

    const QRect pie = control<QWidget>(m_panel, "windPie")->geometry();
    const double pieContrast = strongestContrast(panel, pie, background);
    QVERIFY2(pieContrast >= 3, qPrintable(QStringLiteral("pie %1:1").arg(pieContrast, 0, 'f', 2)));

    // The scale's marks, right of the tube and above the bulb.
    const QRect picture = control<QLabel>(m_panel, "thermometerPicture")->geometry();
    const QRect scale(picture.center().x() + 6, picture.top() + 4, 6, picture.height() - 30);
    const double scaleContrast = strongestContrast(panel, scale, background);
    QVERIFY2(scaleContrast >= 3, qPrintable(QStringLiteral("scale %1:1").arg(scaleContrast, 0, 'f', 2)));
}

WIDGET_TEST_MAIN(tst_ReadingsDrawing)
#include "tst_readingsdrawing.moc"
