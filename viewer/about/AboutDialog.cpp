#include "viewer/about/AboutDialog.h"

#include "viewer/about/AboutPictures.h"
#include "viewer/program/Endpoints.h"
#include "viewer/window/Fonts.h"
#include "viewer/window/TextFit.h"

#include "core/weather/Attribution.h"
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
    setFixedSize(296, 276);

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setGeometry(110, 238, 75, 25);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    // An etched border: a lowered outer bevel around a raised inner one.
    m_linksPanel = new QFrame(this);
    m_linksPanel->setObjectName(QStringLiteral("linksPanel"));
    m_linksPanel->setGeometry(8, 8, 281, 219);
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

    // The sources of the weather, one a line, each with its licence.
    m_dataSourcesFrame = new QFrame(m_linksPanel);
    m_dataSourcesFrame->setObjectName(QStringLiteral("dataSourcesFrame"));
    m_dataSourcesFrame->setGeometry(8, 165, 265, 51);
    m_dataSourcesFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);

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
    m_dataSourcesLabel = label(m_linksPanel, "dataSourcesLabel", QStringLiteral("Zdroje dat:"), 16, 170, Qt::black);
    const int sourcesLeft = 78;
    m_metarSourceLink = label(m_linksPanel, "metarSourceLink", QStringLiteral("NOAA (METAR), volné dílo"),
                              sourcesLeft, 170, kLinkBlue);
    m_forecastSourceLink = label(m_linksPanel, "forecastSourceLink", QStringLiteral("Open-Meteo.com, CC BY 4.0"),
                                 sourcesLeft, 184, kLinkBlue);
    m_nationalServiceSourceLink = label(m_linksPanel, "nationalServiceSourceLink",
                                        QStringLiteral("ČHMÚ, CC BY 4.0"), sourcesLeft, 198, kLinkBlue);
    fitText(m_dataSourcesLabel, m_dataSourcesLabel->text(), sourcesLeft - 3);
    for (QLabel *link : {m_metarSourceLink, m_forecastSourceLink, m_nationalServiceSourceLink})
        fitText(link, link->text(), m_dataSourcesFrame->geometry().right() - 3);

    const auto sourceSite = [](core::weather::BodyKind kind) {
        return QUrl(QString::fromStdString(core::weather::attributionFor(kind, {}).linkAddress));
    };
    m_linkTargets = {
        {m_programBanner, QUrl(personalAddress(kProgramPagePath))},
        {m_personalSiteLink, QUrl(personalAddress(kRootPath))},
        {m_portalLink, QUrl(siteAddress(kPortalSite, kRootPath))},
        {m_portalLogo, QUrl(siteAddress(kPortalSite, kRootPath))},
        {m_mailLink, QUrl(kAuthorMail)},
        {m_dedicationLink, QUrl(siteAddress(kDedicationSite, kRootPath))},
        {m_metarSourceLink, sourceSite(core::weather::BodyKind::MetarFile)},
        {m_forecastSourceLink, sourceSite(core::weather::BodyKind::ForecastJson)},
        {m_nationalServiceSourceLink, sourceSite(core::weather::BodyKind::TenMinuteJson)},
    };
    for (const auto &[link, target] : m_linkTargets) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    drawPictures();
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

    for (const auto &[link, target] : m_linkTargets) {
        if (link == control) {
            platform::runGuarded([&target] { platform::shellOpen(target); });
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
