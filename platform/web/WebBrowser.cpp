#include "platform/web/WebBrowser.h"

#include "platform/web/ProgramPages.h"
#include "platform/web/WebEngineSandbox.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace platform {

namespace {

// Long enough that minimising and restoring at once keeps the page on screen.
constexpr int kReleaseDelayMs = 10000;

} // namespace

WebBrowser::WebBrowser(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(kReleaseDelayMs);
    connect(&m_releaseTimer, &QTimer::timeout, this, &WebBrowser::releaseView);
}

WebBrowser::~WebBrowser() = default;

void WebBrowser::Navigate(const QString &address)
{
    m_address = QUrl::fromUserInput(address);
    if (m_view)
        load();
}

// A reload that goes back to the server, so that a webcam picture is new.
// Without a view there is nothing on screen to renew: the page is loaded anew
// when the view is made.
void WebBrowser::Refresh()
{
    if (!m_view)
        return;
    emit loadRequested();
    m_view->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
}

void WebBrowser::servePages(std::function<QByteArray(const QString &name)> draw)
{
    delete m_pageHandler;
    m_pageHandler = new ProgramPageHandler(std::move(draw), this);
    if (m_view)
        installPageHandler();
}

// Views share their profile: the handler of the view made last serves them
// all. The profile keeps a scheme taken after its handler has gone.
void WebBrowser::installPageHandler()
{
    QWebEngineProfile *profile = m_view->page()->profile();
    if (!m_pageHandler || profile->urlSchemeHandler(kProgramPageScheme) == m_pageHandler)
        return;
    profile->removeUrlScheme(kProgramPageScheme);
    profile->installUrlSchemeHandler(kProgramPageScheme, m_pageHandler);
}

QString WebBrowser::currentAddress() const
{
    return (m_view ? m_view->url() : m_address).toString();
}

void WebBrowser::setKeptWhileHidden(bool kept)
{
    m_keptWhileHidden = kept;
    if (kept)
        m_releaseTimer.stop();
    else
        onSeenChanged();
}

// Minimising the window hides none of its widgets: its state is watched too.
bool WebBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        onSeenChanged();
    return QWidget::eventFilter(watched, event);
}

void WebBrowser::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    window()->installEventFilter(this);
    onSeenChanged();
}

void WebBrowser::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    onSeenChanged();
}

void WebBrowser::onSeenChanged()
{
    if (canBeSeen()) {
        m_releaseTimer.stop();
        if (!m_view)
            update();
    } else if (m_view && !m_keptWhileHidden) {
        m_releaseTimer.start();
    }
}

// The engine takes a few hundred milliseconds to start: the window is painted
// first, and the view made once that picture is on screen.
void WebBrowser::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_view)
        QTimer::singleShot(0, this, &WebBrowser::createView);
}

void WebBrowser::createView()
{
    if (m_view || m_unavailable || !canBeSeen())
        return;
    // An engine that cannot start would end the whole program: the reason
    // stands in the page's place instead, and once on standard error.
    if (const auto refusal = webEngineRefusal()) {
        m_unavailable = new QLabel(*refusal, this);
        m_unavailable->setObjectName(QStringLiteral("webViewUnavailable"));
        m_unavailable->setTextFormat(Qt::PlainText);
        m_unavailable->setWordWrap(true);
        m_unavailable->setAlignment(Qt::AlignCenter);
        m_unavailable->setMargin(8);
        layout()->addWidget(m_unavailable);
        qWarning("Ovzdušák2: %s", qPrintable(*refusal));
        return;
    }
    m_view = new QWebEngineView(this);
    layout()->addWidget(m_view);
    connect(m_view, &QWebEngineView::loadStarted, this, &WebBrowser::loadStarted);
    connect(m_view, &QWebEngineView::loadFinished, this, &WebBrowser::loadFinished);
    installPageHandler();
    if (!m_address.isEmpty())
        load();
}

void WebBrowser::load()
{
    emit loadRequested();
    m_view->setUrl(m_address);
}

// Deleting the view ends the page's renderer process.
void WebBrowser::releaseView()
{
    if (!m_view || canBeSeen())
        return;
    if (m_view->url().isValid())
        m_address = m_view->url();
    delete m_view;
    m_view = nullptr;
}

// A minimised window's widgets still count as visible.
bool WebBrowser::canBeSeen() const
{
    return isVisible() && !window()->isMinimized();
}

} // namespace platform
