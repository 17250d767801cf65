#include "viewer/display/Footer.h"

#include "viewer/reading/WeatherRecord.h"
#include "viewer/window/Fonts.h"
#include "viewer/window/NamedControls.h"
#include "viewer/window/TextFit.h"

#include "platform/HandlerGuard.h"
#include "platform/Shell.h"
#include "platform/StatusBar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

namespace {

constexpr int kForecastHeight = 31;
constexpr int kStatusBarHeight = 19;

} // namespace

Footer::Footer(QWidget *client) : QObject(client)
{
    m_statusBar = named(new platform::StatusBar({110, 110}, client), "statusBar");
    m_statusBar->setMouseTracking(true);
    m_statusBar->installEventFilter(this);

    m_forecastLabel = named(new QLabel(client), "forecastLabel");
    m_forecastLabel->setTextFormat(Qt::PlainText);
    m_forecast = QStringLiteral("Předpověď na zítřek přijde se záznamem stanice.");
    m_forecastLabel->setText(m_forecast);
    m_forecastLabel->setAlignment(Qt::AlignCenter);
    m_forecastLabel->setWordWrap(true);
    m_forecastLabel->setFont(sansFont(13));
    m_forecastLabel->setCursor(Qt::PointingHandCursor);
    m_forecastLabel->installEventFilter(this);
}

void Footer::showClock(const QString &moment)
{
    m_statusBar->setPanelText(0, moment);
}

void Footer::showReceivedAt(const QString &moment)
{
    m_statusBar->setPanelText(1, moment);
}

// Fitted to its room at the next layout.
void Footer::showForecast(const QString &sentence)
{
    m_forecast = sentence;
}

void Footer::showLink(const QString &text, const QString &address)
{
    m_statusBar->setPanelText(2, text);
    m_linkAddress = address;
}

// A forecast longer than its two lines takes room from the page above it, up
// to half of that room.
int Footer::layOut(const QRect &area, int keepFree)
{
    const int width = area.width();
    m_statusBar->setGeometry(area.left(), area.bottom() + 1 - kStatusBarHeight, width, kStatusBarHeight);
    const int forecastRoom = qMax(kForecastHeight, qMin((area.height() - kStatusBarHeight) / 2,
                                                        area.bottom() + 1 - kStatusBarHeight - keepFree));
    m_forecastLabel->resize(width, m_forecastLabel->height());
    fitWrappedText(m_forecastLabel, m_forecast, forecastRoom);
    const int forecastHeight = qBound(kForecastHeight, m_forecastLabel->heightForWidth(width), forecastRoom);
    const int top = area.bottom() + 1 - kStatusBarHeight - forecastHeight;
    m_forecastLabel->setGeometry(area.left(), top, width, forecastHeight);
    return top;
}

int Footer::minimumHeight()
{
    return kForecastHeight + kStatusBarHeight;
}

bool Footer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_statusBar) {
        if (event->type() == QEvent::MouseMove) {
            const int x = qRound(static_cast<QMouseEvent *>(event)->position().x());
            platform::runGuarded([this, x] { onStatusBarHover(x); });
        } else if (event->type() == QEvent::MouseButtonPress) {
            const int x = qRound(static_cast<QMouseEvent *>(event)->position().x());
            platform::runGuarded([this, x] { onStatusBarPressed(x); });
        }
    } else if (watched == m_forecastLabel && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_forecastLabel->rect().contains(mouse->position().toPoint()))
            platform::runGuarded([this] { emit forecastPageRequested(); });
    }
    return QObject::eventFilter(watched, event);
}

void Footer::onStatusBarHover(int x)
{
    m_statusBar->setCursor(x > m_statusBar->lastPanelLeft() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The address comes from the network: only web addresses are handed to the desktop.
void Footer::onStatusBarPressed(int x)
{
    if (x > m_statusBar->lastPanelLeft() && isWebAddress(m_linkAddress))
        platform::shellOpen(QUrl(m_linkAddress));
}
