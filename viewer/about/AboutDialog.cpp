#include "viewer/about/AboutDialog.h"

#include "viewer/about/AboutPictures.h"
#include "viewer/program/Endpoints.h"
#include "viewer/window/Fonts.h"
#include "viewer/window/TextFit.h"

#include "platform/HandlerGuard.h"
#include "platform/Shell.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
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

// The panel is white in every colour scheme, so each of its texts brings its
// own colour, dark enough to read on white.
const QColor kLinkBlue(0x00, 0x00, 0xff);
const QColor kDedicationRed(0xc0, 0x00, 0x00);

} // namespace

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("O programu..."));
    setFont(sansFont(11));
    setColour(this, QPalette::Window, palette().color(QPalette::Button));
    setFixedSize(296, 250);

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setGeometry(110, 212, 75, 25);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    // An etched border: a lowered outer bevel around a raised inner one.
    m_linksPanel = new QFrame(this);
    m_linksPanel->setObjectName(QStringLiteral("linksPanel"));
    m_linksPanel->setGeometry(8, 8, 281, 193);
    m_linksPanel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_linksPanel->setLineWidth(1);
    m_linksPanel->setAutoFillBackground(true);
    setColour(m_linksPanel, QPalette::Window, Qt::white);

    m_programBanner = label(m_linksPanel, "programBanner", QString(), 5, 1);
    m_programBanner->resize(kBannerSize);
    m_programBanner->setScaledContents(true);

    // The shadow goes first so that the green title lies over it, and both
    // lie under the links they touch.
    m_freewareShadow =
        label(m_linksPanel, "freewareShadow", QStringLiteral("FREEWARE"), 104, 114, QColor(0xc0, 0xc0, 0xc0));
    m_freewareTitle =
        label(m_linksPanel, "freewareTitle", QStringLiteral("FREEWARE"), 102, 112, QColor(0x00, 0x80, 0x00));
    for (QLabel *title : {m_freewareShadow, m_freewareTitle}) {
        title->setFont(sansFont(16, true));
        title->adjustSize();
    }

    m_forecastSourceFrame = new QFrame(m_linksPanel);
    m_forecastSourceFrame->setObjectName(QStringLiteral("forecastSourceFrame"));
    m_forecastSourceFrame->setGeometry(8, 165, 265, 25);
    m_forecastSourceFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);

    m_portalLogo = label(m_linksPanel, "portalLogo", QString(), 12, 102);
    m_portalLogo->resize(kPortalPictureSize);

    m_dedicationLink =
        label(m_linksPanel, "dedicationLink", QStringLiteral("Věnováno přírodě"), 81, 136, kDedicationRed);
    m_dedicationLink->resize(103, 17);
    m_dedicationLink->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_dedicationLink->setAlignment(Qt::AlignCenter);

    m_personalSiteLink = label(m_linksPanel, "personalSiteLink", QUrl(kPersonalSite).host(), 181, 104, kLinkBlue);
    m_portalLink = label(m_linksPanel, "portalLink", kPortalName, 204, 120, kLinkBlue);
    m_mailLink = label(m_linksPanel, "mailLink", QUrl(kAuthorMail).path(), 206, 136, kLinkBlue);
    for (QLabel *link : {m_personalSiteLink, m_portalLink, m_mailLink})
        fitText(link, link->text(), m_linksPanel->contentsRect().right() + 1);
    m_forecastSourceLabel = label(m_linksPanel, "forecastSourceLabel",
                                  QStringLiteral("Text předpovědi je generován ze skriptu"), 16, 172, Qt::black);
    m_forecastProviderLink =
        label(m_linksPanel, "forecastProviderLink", QStringLiteral("Prognosty"), 212, 172, kLinkBlue);
    m_forecastProviderLink->setAutoFillBackground(true);
    fitText(m_forecastSourceLabel, m_forecastSourceLabel->text(), m_forecastProviderLink->x() - 3);

    for (QLabel *link : {m_programBanner, m_personalSiteLink, m_portalLink, m_portalLogo, m_mailLink,
                         m_forecastProviderLink, m_dedicationLink}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    drawPictures();
}

void AboutDialog::openProgramPage()
{
    platform::shellOpen(QUrl(personalAddress(kProgramPagePath)));
}

void AboutDialog::openPersonalSite()
{
    platform::shellOpen(QUrl(personalAddress(kRootPath)));
}

void AboutDialog::openPortal()
{
    platform::shellOpen(QUrl(siteAddress(kPortalSite, kRootPath)));
}

void AboutDialog::writeToAuthor()
{
    platform::shellOpen(QUrl(kAuthorMail));
}

void AboutDialog::openForecastProvider()
{
    platform::shellOpen(QUrl(siteAddress(kForecastSite, kRootPath)));
}

void AboutDialog::openDedicationSite()
{
    platform::shellOpen(QUrl(siteAddress(kDedicationSite, kRootPath)));
}

// A click is a release of the left button over the control it was pressed on.
bool AboutDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    auto *control = qobject_cast<QWidget *>(watched);
    if (mouse->button() != Qt::LeftButton || !control || !control->rect().contains(mouse->position().toPoint()))
        return QDialog::eventFilter(watched, event);

    const std::pair<QWidget *, void (AboutDialog::*)()> handlers[] = {
        {m_programBanner, &AboutDialog::openProgramPage},
        {m_personalSiteLink, &AboutDialog::openPersonalSite},
        {m_portalLink, &AboutDialog::openPortal},
        {m_portalLogo, &AboutDialog::openPortal},
        {m_mailLink, &AboutDialog::writeToAuthor},
        {m_forecastProviderLink, &AboutDialog::openForecastProvider},
        {m_dedicationLink, &AboutDialog::openDedicationSite},
    };
    for (const auto &[widget, handler] : handlers) {
        if (widget == control) {
            platform::runGuarded([this, click = handler] { (this->*click)(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::setVisible(bool visible)
{
    const QWidget *owner = parentWidget() ? parentWidget() : this;
    if (visible && owner->screen())
        move(owner->screen()->availableGeometry().center() - QPoint(width(), height()) / 2);
    QDialog::setVisible(visible);
}

// The screen, and with it the pixel density, may differ from one showing to the next.
void AboutDialog::showEvent(QShowEvent *event)
{
    drawPictures();
    QDialog::showEvent(event);
}

void AboutDialog::drawPictures()
{
    const qreal ratio = devicePixelRatioF();
    m_programBanner->setPixmap(aboutBanner(ratio));
    m_portalLogo->setPixmap(portalPicture(ratio));
}
