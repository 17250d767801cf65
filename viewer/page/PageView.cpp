#include "viewer/page/PageView.h"

#include "viewer/page/RefreshInterval.h"
#include "viewer/program/ListFiles.h"

#include "platform/HandlerGuard.h"
#include "platform/Timer.h"
#include "platform/web/WebBrowser.h"

#include <QTimer>

namespace {

// Moved aside, the view is this narrow and left of the window.
constexpr int kAsideWidth = 10;
constexpr int kAsideLeft = -100;
// A window dragged wider passes through many widths: the page is drawn for
// the one it stays at.
constexpr int kWidthSettledMs = 300;

} // namespace

// Designed small in a corner, until the start-up sequence aligns it.
PageView::PageView(Settings settings, QWidget *client)
      : QObject(client), m_settings(std::move(settings)), m_view(new platform::WebBrowser(client)),
        m_timer(new platform::Timer(1000, this)), m_widthSettled(new QTimer(this))
{
    m_widthSettled->setSingleShot(true);
    m_widthSettled->setInterval(kWidthSettledMs);
    connect(m_widthSettled, &QTimer::timeout, this, platform::guarded([this] {
        if (isShowing(m_widthBoundAddress))
            m_view->Refresh();
    }));
    m_view->setObjectName(QStringLiteral("webView"));
    m_view->setGeometry(384, 328, 67, 38);
    m_timer->setObjectName(QStringLiteral("pageRefreshTimer"));
    connect(m_timer, &platform::Timer::OnTimer, this, platform::guarded([this] { onRefreshTick(); }));
}

void PageView::navigate(const QString &address)
{
    m_view->Navigate(address);
}

bool PageView::isShowing(const QString &address) const
{
    return m_view->currentAddress() == address;
}

void PageView::refresh()
{
    if (!m_settings.offline())
        m_view->Refresh();
}

void PageView::servePages(std::function<QByteArray(const QString &name)> draw)
{
    m_view->servePages(std::move(draw));
}

void PageView::drawAgainForNewWidths(const QString &address)
{
    m_widthBoundAddress = address;
}

void PageView::setShown(bool shown)
{
    m_view->setVisible(shown);
}

void PageView::setKeptWhileHidden(bool kept)
{
    m_view->setKeptWhileHidden(kept);
}

// It goes there offline too. A bad interval leaves the timer as it was.
void PageView::choosePage(int position)
{
    const QString list = pageListPath();
    m_view->Navigate(readListField(list, position, u'C'));
    const bool webcam = !readListField(list, position, u'T').isEmpty();
    m_timer->setInterval(
        refreshIntervalMs(webcam ? m_settings.webcamInterval() : m_settings.forecastInterval(), webcam));
    m_webcam = webcam;
    m_timer->setEnabled(true);
}

// The edit of the other kind of page sets the same interval again, and the
// countdown goes on.
void PageView::onIntervalChanged()
{
    m_timer->setInterval(
        refreshIntervalMs(m_webcam ? m_settings.webcamInterval() : m_settings.forecastInterval(), m_webcam));
}

// "Neaktualizovat PočWebCam" lets one more refresh happen.
void PageView::onRefreshTick()
{
    if (m_settings.noPeriodicRefresh())
        m_timer->setEnabled(false);
    refresh();
}

void PageView::setPeriodicRefresh(bool on)
{
    m_timer->setEnabled(on);
}

void PageView::alignToArea()
{
    m_aligned = true;
}

void PageView::place(const QRect &area)
{
    if (area.width() != m_areaWidth && !m_widthBoundAddress.isEmpty() && isShowing(m_widthBoundAddress))
        m_widthSettled->start();
    m_areaWidth = area.width();
    if (!m_aligned)
        return;
    m_view->setGeometry(area);
    m_view->raise();
}

void PageView::moveAside()
{
    m_aligned = false;
    const QRect place = m_view->geometry();
    m_view->setGeometry(kAsideLeft, place.top(), kAsideWidth, place.height());
}

bool PageView::isMovedAside() const
{
    return m_view->width() == kAsideWidth;
}
