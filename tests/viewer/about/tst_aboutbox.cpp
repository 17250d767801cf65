#include "viewer/about/AboutPictures.h"
#include "viewer/about/AboutDialog.h"

#include "tests/support/Controls.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/UrlCatcher.h"
#include "tests/support/WidgetTestMain.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <functional>

namespace {

QString textOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QPushButton *>(widget))
        return button->text();
    return {};
}

int countColour(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// Pixels that differ from their right or lower neighbour inside one logical
// pixel: none when a picture was merely enlarged.
int finerThanLogicalPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2)
            count += image.pixel(x, y) != image.pixel(x + 1, y) || image.pixel(x, y) != image.pixel(x, y + 1);
    return count;
}

enum class Closing { OkClick, Return, Enter, Escape };

const QColor kBlue(0, 0, 255);
const QColor kDedicationRed(0xc0, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kSilver(192, 192, 192);

} // namespace

using PictureMaker = std::function<QPixmap(qreal)>;
Q_DECLARE_METATYPE(PictureMaker)
Q_DECLARE_METATYPE(Closing)

class tst_AboutBox : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void boxLooks();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void textsKeepClear();
    void clicksOpenAddresses_data();
    void clicksOpenAddresses();
    void onlyALeftReleaseInsideOpens_data();
    void onlyALeftReleaseInsideOpens();
    void closing_data();
    void closing();
    void freewareHasAShadow();
    void pictures_data();
    void pictures();
    void boxShowsPicturesAtItsDensity();

private:
    AboutDialog *m_box = nullptr;
};

void tst_AboutBox::init()
{
    m_box = new AboutDialog;
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box));
}

void tst_AboutBox::cleanup()
{
    delete m_box;
    m_box = nullptr;
}

void tst_AboutBox::boxLooks()
{
    QCOMPARE(m_box->objectName(), QStringLiteral("aboutDialog"));
    QCOMPARE(m_box->windowTitle(), QStringLiteral("O programu..."));
    QCOMPARE(m_box->size(), QSize(296, 276));
    QCOMPARE(m_box->minimumSize(), QSize(296, 276));
    QCOMPARE(m_box->maximumSize(), QSize(296, 276));
    QCOMPARE(m_box->font().pixelSize(), 11);
    QCOMPARE(m_box->font().stretch(), int(QFont::SemiCondensed));
    QCOMPARE(m_box->palette().color(QPalette::Window), m_box->palette().color(QPalette::Button));

    QVERIFY(control<QPushButton>(m_box, "okButton")->isDefault());
    QVERIFY(control<QFrame>(m_box, "linksPanel")->autoFillBackground());
    QCOMPARE(control<QFrame>(m_box, "linksPanel")->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(control<QFrame>(m_box, "linksPanel")->frameShadow(), QFrame::Sunken);
    QCOMPARE(control<QFrame>(m_box, "linksPanel")->frameWidth(), 2);
    QCOMPARE(control<QLabel>(m_box, "dedicationLink")->frameShape(), QFrame::Panel);
    QCOMPARE(control<QLabel>(m_box, "dedicationLink")->frameShadow(), QFrame::Sunken);
    QVERIFY(!control<QLabel>(m_box, "portalLogo")->autoFillBackground());
    QVERIFY(control<QLabel>(m_box, "programBanner")->hasScaledContents());

    const QList<QWidget *> controls = m_box->findChildren<QWidget *>();
    QCOMPARE(controls.size(), 15);
    for (QWidget *control : controls)
        QVERIFY2(control->toolTip().isEmpty(), qPrintable(control->objectName()));
}

void tst_AboutBox::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QSize>("size"); // invalid: as large as its text
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour"); // invalid: the box's own
    QTest::addColumn<bool>("link");
    const auto row = [](const char *name, const char *parent, QPoint at, QSize size, const QString &text,
                        const QColor &colour, bool link) {
        QTest::newRow(name) << QString::fromLatin1(parent) << at << size << text << colour << link;
    };
    row("okButton", "aboutDialog", {110, 238}, {75, 25}, QStringLiteral("OK"), {}, false);
    row("linksPanel", "aboutDialog", {8, 8}, {281, 219}, {}, {}, false);
    row("programBanner", "linksPanel", {5, 1}, {271, 88}, {}, {}, true);
    row("personalSiteLink", "linksPanel", {181, 104}, {}, QStringLiteral("osobni.example.org"), kBlue, true);
    row("portalLink", "linksPanel", {204, 120}, {}, QStringLiteral("Multiportál Zumix"), kBlue, true);
    row("portalLogo", "linksPanel", {12, 102}, {50, 50}, {}, {}, true);
    row("mailLink", "linksPanel", {206, 136}, {}, QStringLiteral("autor@example.org"), kBlue, true);
    row("freewareShadow", "linksPanel", {104, 114}, {}, QStringLiteral("FREEWARE"), kSilver, false);
    row("freewareTitle", "linksPanel", {102, 112}, {}, QStringLiteral("FREEWARE"), kGreen, false);
    row("dataSourcesFrame", "linksPanel", {8, 165}, {265, 51}, {}, {}, false);
    row("dataSourcesLabel", "linksPanel", {16, 170}, {}, QStringLiteral("Zdroje dat:"), {}, false);
    row("metarSourceLink", "linksPanel", {78, 170}, {}, QStringLiteral("NOAA (METAR), volné dílo"), kBlue, true);
    row("forecastSourceLink", "linksPanel", {78, 184}, {}, QStringLiteral("Open-Meteo.com, CC BY 4.0"), kBlue, true);
    row("nationalServiceSourceLink", "linksPanel", {78, 198}, {}, QStringLiteral("ČHMÚ, CC BY 4.0"), kBlue, true);
    row("dedicationLink", "linksPanel", {81, 136}, {103, 17}, QStringLiteral("Věnováno přírodě"), kDedicationRed, true);
}

void tst_AboutBox::controlsAtTheirPlaces()
{
    QFETCH(QString, parent);
    QFETCH(QPoint, at);
    QFETCH(QSize, size);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(bool, link);
    auto *control = m_box->findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->pos(), at);
    QCOMPARE(control->size(), size.isValid() ? size : control->sizeHint());
    // Texts show whole, inside any frame; pictures may lie on it.
    const QWidget *inside = control->parentWidget();
    QVERIFY(text.isEmpty() ? inside->rect().contains(control->geometry())
                           : inside->contentsRect().contains(control->geometry()));
    QCOMPARE(textOf(control), text);
    QCOMPARE(control->palette().color(QPalette::WindowText),
             colour.isValid() ? colour : m_box->palette().color(QPalette::WindowText));
    QCOMPARE(control->cursor().shape(), link ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void tst_AboutBox::textsKeepClear()
{
    // The two FREEWARE labels overlap on purpose, and the link above the title
    // only reaches into the empty space over its capitals.
    // Pairs are named in alphabetical order.
    const QSet<QString> mayOverlap = {QStringLiteral("freewareShadow+freewareTitle"),
                                      QStringLiteral("freewareTitle+personalSiteLink"),
                                      QStringLiteral("freewareShadow+personalSiteLink")};
    QList<QLabel *> texts;
    for (QLabel *label : m_box->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts.append(label);
    QCOMPARE(texts.size(), 10);
    for (QLabel *one : texts) {
        for (QLabel *other : texts) {
            const QString pair = one->objectName() + u'+' + other->objectName();
            if (one->objectName() < other->objectName() && !mayOverlap.contains(pair))
                QVERIFY2(!one->geometry().intersects(other->geometry()), qPrintable(pair));
        }
    }
}

void tst_AboutBox::clicksOpenAddresses_data()
{
    QTest::addColumn<QUrl>("opened");
    QTest::newRow("programBanner") << QUrl(QStringLiteral("http://osobni.example.org/index.php?programy;ovzdusak2"));
    QTest::newRow("personalSiteLink") << QUrl(QStringLiteral("http://osobni.example.org/"));
    QTest::newRow("portalLink") << QUrl(QStringLiteral("http://portal.example.org/"));
    QTest::newRow("portalLogo") << QUrl(QStringLiteral("http://portal.example.org/"));
    QTest::newRow("mailLink") << QUrl(QStringLiteral("mailto:autor@example.org"));
    QTest::newRow("metarSourceLink") << QUrl(QStringLiteral("https://www.weather.gov/"));
    QTest::newRow("forecastSourceLink") << QUrl(QStringLiteral("https://open-meteo.com/"));
    QTest::newRow("nationalServiceSourceLink") << QUrl(QStringLiteral("https://opendata.chmi.cz/"));
    QTest::newRow("dedicationLink") << QUrl(QStringLiteral("http://venovani.example.org/"));
}

void tst_AboutBox::clicksOpenAddresses()
{
    QFETCH(QUrl, opened);
    UrlCatcher browser({QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")});
    auto *control = m_box->findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    // Nothing lies over the middle of the link.
    const QPoint centre = control->rect().center();
    QCOMPARE(m_box->childAt(control->mapTo(m_box, centre)), control);

    QTest::mouseClick(control, Qt::LeftButton, {}, centre);
    QCOMPARE(browser.opened, QList<QUrl>{opened});
    QVERIFY(m_box->isVisible());
}

void tst_AboutBox::onlyALeftReleaseInsideOpens_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("releasedInside");
    QTest::addColumn<bool>("opens");
    QTest::newRow("left inside") << Qt::LeftButton << true << true;
    QTest::newRow("left dragged out") << Qt::LeftButton << false << false;
    QTest::newRow("right inside") << Qt::RightButton << true << false;
    QTest::newRow("middle inside") << Qt::MiddleButton << true << false;
}

void tst_AboutBox::onlyALeftReleaseInsideOpens()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, releasedInside);
    QFETCH(bool, opens);
    UrlCatcher browser;
    QLabel *link = control<QLabel>(m_box, "personalSiteLink");
    QTest::mousePress(link, button, {}, link->rect().center());
    QTest::mouseRelease(link, button, {}, releasedInside ? link->rect().center() : QPoint(link->width() + 3, 2));
    QCOMPARE(browser.opened.size(), opens ? 1 : 0);
}

void tst_AboutBox::closing_data()
{
    QTest::addColumn<Closing>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("OK clicked") << Closing::OkClick << int(QDialog::Accepted);
    QTest::newRow("Return") << Closing::Return << int(QDialog::Accepted);
    QTest::newRow("Enter") << Closing::Enter << int(QDialog::Accepted);
    QTest::newRow("Escape") << Closing::Escape << int(QDialog::Rejected);
}

void tst_AboutBox::closing()
{
    QFETCH(Closing, how);
    QFETCH(int, result);
    constexpr int kStillOpen = 42;
    AboutDialog box;
    // Shown twice: the second showing behaves as the first.
    for (int showing = 0; showing < 2; ++showing) {
        QWidget *focused = nullptr;
        bool wasModal = false;
        bool active = false;
        QTimer::singleShot(0, &box, [&] {
            box.activateWindow();
            active = QTest::qWaitForWindowActive(&box);
            focused = QApplication::focusWidget();
            wasModal = box.isVisible() && box.isModal();
            if (!focused) {
                box.done(kStillOpen);
                return;
            }
            switch (how) {
            case Closing::OkClick:
                QTest::mouseClick(control<QPushButton>(&box, "okButton"), Qt::LeftButton);
                break;
            case Closing::Return:
                QTest::keyClick(focused, Qt::Key_Return);
                break;
            case Closing::Enter:
                QTest::keyClick(focused, Qt::Key_Enter);
                break;
            case Closing::Escape:
                QTest::keyClick(focused, Qt::Key_Escape);
                break;
            }
            // A box the action left open would otherwise never return.
            if (box.isVisible())
                box.done(kStillOpen);
        });
        QCOMPARE(box.exec(), result);
        QVERIFY(active);
        QVERIFY(wasModal);
        QCOMPARE(focused, control<QPushButton>(&box, "okButton"));
        QVERIFY(!box.isVisible());
    }
}

void tst_AboutBox::freewareHasAShadow()
{
    QLabel *title = control<QLabel>(m_box, "freewareTitle");
    QLabel *shadow = control<QLabel>(m_box, "freewareShadow");
    QCOMPARE(title->pos() - shadow->pos(), QPoint(-2, -2));
    QCOMPARE(title->font(), shadow->font());
    QVERIFY(title->font().bold());
    QCOMPARE(title->font().pixelSize(), 16);
    // The title lies over its shadow.
    QCOMPARE(control<QFrame>(m_box, "linksPanel")->childAt(shadow->geometry().center()), title);

    const QImage drawn = control<QFrame>(m_box, "linksPanel")->grab(title->geometry().united(shadow->geometry())).toImage();
    QVERIFY(countColour(drawn, kGreen) > 20);
    QVERIFY(countColour(drawn, kSilver) > 20);
}

void tst_AboutBox::pictures_data()
{
    QTest::addColumn<PictureMaker>("make");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("opaque");
    const PictureMaker banner = [](qreal ratio) { return aboutBanner(ratio); };
    const PictureMaker portal = [](qreal ratio) { return portalPicture(ratio); };
    QTest::newRow("banner at 1") << banner << QSize(271, 88) << 1.0 << true;
    QTest::newRow("banner at 2") << banner << QSize(271, 88) << 2.0 << true;
    QTest::newRow("portal at 1") << portal << QSize(50, 50) << 1.0 << false;
    QTest::newRow("portal at 2") << portal << QSize(50, 50) << 2.0 << false;
}

void tst_AboutBox::pictures()
{
    QFETCH(PictureMaker, make);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(bool, opaque);
    const QPixmap picture = make(ratio);
    QCOMPARE(picture.devicePixelRatio(), ratio);
    QCOMPARE(picture.size(), size * ratio);
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(size));

    const QImage pixels = pixelsOf(picture);
    QSet<QRgb> colours;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            colours.insert(pixels.pixel(x, y));
    QVERIFY2(colours.size() > 50, qPrintable(QString::number(colours.size())));
    // The banner fills its place; the emblem is round on a clear ground.
    const int cornerAlpha = qAlpha(pixels.pixel(0, 0));
    QCOMPARE(cornerAlpha, opaque ? 255 : 0);
    QCOMPARE(qAlpha(pixels.pixel(pixels.width() / 2, pixels.height() / 2)), 255);
    if (ratio > 1)
        QVERIFY(finerThanLogicalPixels(pixels) > 100);
}

void tst_AboutBox::boxShowsPicturesAtItsDensity()
{
    const qreal ratio = m_box->devicePixelRatioF();
    QCOMPARE(pixelsOf(control<QLabel>(m_box, "programBanner")->pixmap()), pixelsOf(aboutBanner(ratio)));
    QCOMPARE(pixelsOf(control<QLabel>(m_box, "portalLogo")->pixmap()), pixelsOf(portalPicture(ratio)));
}

WIDGET_TEST_MAIN(tst_AboutBox)
#include "tst_aboutbox.moc"
