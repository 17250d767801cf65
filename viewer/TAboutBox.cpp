#include "viewer/TAboutBox.h"

#include "viewer/AboutPictures.h"
#include "viewer/Endpoints.h"
#include "viewer/Fonts.h"

#include "platform/HandlerGuard.h"
#include "platform/Shell.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace {

void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y, const QColor &colour = {})
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QLatin1String(name));
    if (colour.isValid())
        setColour(result, QPalette::WindowText, colour);
    result->move(x, y);
    result->adjustSize();
    return result;
}

// Some texts are wider than their place in the panel; a narrower, then a
// smaller letter keeps each one whole and clear of its neighbour.
void fitBefore(QLabel *label, int right)
{
    QFont font = label->font();
    while (label->x() + label->sizeHint().width() > right) {
        if (font.stretch() > QFont::Condensed)
            font.setStretch(QFont::Condensed);
        else if (font.pixelSize() > 8)
            font.setPixelSize(font.pixelSize() - 1);
        else
            break;
        label->setFont(font);
    }
    label->adjustSize();
}

const QColor kLinkBlue(0x00, 0x00, 0xff);

} // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("O programu..."));
    setFont(sansFont(11));
    setColour(this, QPalette::Window, palette().color(QPalette::Button));
    setFixedSize(296, 250);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(110, 212, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // An etched border: a lowered outer bevel around a raised inner one.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 281, 193);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);
    setColour(Panel1, QPalette::Window, Qt::white);

    ProgramIcon = label(Panel1, "ProgramIcon", QString(), 5, 1);
    ProgramIcon->resize(kBannerSize);
    ProgramIcon->setScaledContents(true);

    // The shadow goes first so that the green title lies over it, and both
    // lie under the links they touch.
    Label6 = label(Panel1, "Label6", QStringLiteral("FREEWARE"), 104, 114, QColor(0xc0, 0xc0, 0xc0));
    Label2 = label(Panel1, "Label2", QStringLiteral("FREEWARE"), 102, 112, QColor(0x00, 0x80, 0x00));
    for (QLabel *title : {Label6, Label2}) {
        title->setFont(sansFont(16, true));
        title->adjustSize();
    }

    Bevel1 = new QFrame(Panel1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(8, 165, 265, 25);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    Image1 = label(Panel1, "Image1", QString(), 12, 102);
    Image1->resize(kPortalPictureSize);

    Panel2 = label(Panel1, "Panel2", QStringLiteral("Věnováno přírodě"), 81, 136, QColor(0xff, 0x00, 0x00));
    Panel2->resize(103, 17);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setAlignment(Qt::AlignCenter);

    Label5 = label(Panel1, "Label5", QUrl(kPersonalSite).host(), 181, 104, kLinkBlue);
    Label3 = label(Panel1, "Label3", kPortalName, 204, 120, kLinkBlue);
    Label4 = label(Panel1, "Label4", QUrl(kAuthorMail).path(), 206, 136, kLinkBlue);
    for (QLabel *link : {Label5, Label3, Label4})
        fitBefore(link, Panel1->contentsRect().right() + 1);
    Label9 = label(Panel1, "Label9", QStringLiteral("Text předpovědi je generován ze skriptu"), 16, 172);
    Label10 = label(Panel1, "Label10", QStringLiteral("Prognosty"), 212, 172, kLinkBlue);
    Label10->setAutoFillBackground(true);
    fitBefore(Label9, Label10->x() - 3);

    for (QLabel *link : {ProgramIcon, Label5, Label3, Image1, Label4, Label10, Panel2}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    drawPictures();
}

void TAboutBox::ProgramIconClick()
{
    platform::shellOpen(QUrl(personalAddress(kProgramPagePath)));
}

void TAboutBox::Label5Click()
{
    platform::shellOpen(QUrl(personalAddress(kRootPath)));
}

void TAboutBox::Label3Click()
{
    platform::shellOpen(QUrl(siteAddress(kPortalSite, kRootPath)));
}

void TAboutBox::Image1Click()
{
    Label3Click();
}

void TAboutBox::Label4Click()
{
    platform::shellOpen(QUrl(kAuthorMail));
}

void TAboutBox::Label10Click()
{
    platform::shellOpen(QUrl(siteAddress(kForecastSite, kRootPath)));
}

void TAboutBox::Panel2Click()
{
    platform::shellOpen(QUrl(siteAddress(kDedicationSite, kRootPath)));
}

// A click is a release of the left button over the control it was pressed on.
bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    auto *control = qobject_cast<QWidget *>(watched);
    if (mouse->button() != Qt::LeftButton || !control || !control->rect().contains(mouse->position().toPoint()))
        return QDialog::eventFilter(watched, event);

    const std::pair<QWidget *, void (TAboutBox::*)()> handlers[] = {
        {ProgramIcon, &TAboutBox::ProgramIconClick}, {Label5, &TAboutBox::Label5Click},
        {Label3, &TAboutBox::Label3Click},           {Image1, &TAboutBox::Image1Click},
        {Label4, &TAboutBox::Label4Click},           {Label10, &TAboutBox::Label10Click},
        {Panel2, &TAboutBox::Panel2Click},
    };
    for (const auto &[widget, handler] : handlers) {
        if (widget == control) {
            platform::runGuarded([this, click = handler] { (this->*click)(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The screen, and with it the pixel density, may differ from one showing to the next.
void TAboutBox::showEvent(QShowEvent *event)
{
    drawPictures();
    QDialog::showEvent(event);
}

void TAboutBox::drawPictures()
{
    const qreal ratio = devicePixelRatioF();
    ProgramIcon->setPixmap(aboutBanner(ratio));
    Image1->setPixmap(portalPicture(ratio));
}
