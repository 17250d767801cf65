#include "platform/web/WebBrowser.h"

#include "platform/web/HelperPageView.h"
#include "platform/web/PageView.h"
#include "platform/web/WebRendering.h"
#include "platform/web/WebEngineSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPluginLoader>
#include <QLabel>
#include <QVBoxLayout>

namespace platform {

namespace {

// Long enough that minimising and restoring at once keeps the page on screen.
constexpr int kReleaseDelayMs = 10000;

// The in-process view's module, loaded once.
PageViewFactory *inProcessViews()
{
    static PageViewFactory *factory = [] {
        QPluginLoader module(WebBrowser::pageViewFile(QStringLiteral("ovzdusak2-pageview.so")));
        auto *found = qobject_cast<PageViewFactory *>(module.instance());
        if (!found)
            qWarning("ovzdusak2: no page view: %s", qPrintable(module.errorString()));
        return found;
    }();
    return factory;
}

// The platform Qt will choose: Wayland where the session offers it and the
// user did not ask for X11. (Loading the module where Qt then takes X11 after
// all costs memory, not the page: the helper shows it.)
bool showsInThisProcess()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("wayland");
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

void WebBrowser::prepareBeforeApplication()
{
    if (!showsInThisProcess())
        return;
    if (PageViewFactory *factory = inProcessViews())
        factory->prepare(WebRendering::isSoftware());
}

QString WebBrowser::pageViewFile(const QString &name)
{
    // The application object may not exist yet: the program's folder from the system.
    const QDir programs(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
    if (QFileInfo::exists(programs.filePath(name)))
        return programs.filePath(name);
    return QDir::cleanPath(programs.filePath(QStringLiteral(OVZ_INSTALLED_HELPERS "/") + name));
}

WebBrowser::WebBrowser(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(kReleaseDelayMs);
    connect(&m_releaseTimer, &QTimer::timeout, this, &WebBrowser::releaseView);
}

// The helper of a control that goes ends with it, not after it.
WebBrowser::~WebBrowser()
{
    if (auto *helper = dynamic_cast<HelperPageView *>(m_view.get()))
        helper->endNow();
}

void WebBrowser::Navigate(const QString &address)
{
    m_address = QUrl::fromUserInput(address);
    m_waitingAfterCrash = false;
    if (m_view)
        load();
    else if (canBeSeen())
        update();
}

// Without a view there is nothing on screen to renew: the page is loaded anew
// when the view is made.
void WebBrowser::Refresh()
{
    if (!m_view) {
        m_waitingAfterCrash = false;
        if (canBeSeen())
            update();
        return;
    }
    emit loadRequested();
    m_view->reload();
    // A helper that stopped answering in plain view is found here: it is
    // replaced, and the new one loads the page.
    if (auto *helper = dynamic_cast<HelperPageView *>(m_view.get()))
        helper->checkAnswering();
}

void WebBrowser::servePages(std::function<QByteArray(const QString &name)> draw)
{
    m_drawPage = std::move(draw);
}

QString WebBrowser::currentAddress() const
{
    return m_address.toString();
}

void WebBrowser::setKeptWhileHidden(bool kept)
{
    m_keptWhileHidden = kept;
    if (kept)
        m_releaseTimer.stop();
    else
        onSeenChanged();
}

void WebBrowser::readPageText(std::function<void(const QString &text)> done)
{
    if (m_view)
        m_view->readText(std::move(done));
    else
        done(QString());
}

// Minimising the window hides none of its widgets: its state is watched too.
bool WebBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        onSeenChanged();
    return QWidget::eventFilter(watched, event);
}

// The focus passes on to the view, which follows this control in the focus
// chain; Shift+Tab from the view goes on to the control before.
void WebBrowser::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (!m_view)
        return;
    if (event->reason() == Qt::BacktabFocusReason)
        focusPreviousChild();
    else
        m_view->widget()->setFocus(event->reason());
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
    const bool seen = canBeSeen();
    const bool cameIntoSight = seen && !m_seen;
    m_seen = seen;
    if (cameIntoSight)
        m_waitingAfterCrash = false;
    if (seen) {
        m_releaseTimer.stop();
        if (!m_view)
            update();
        // A helper that stopped answering while out of sight is replaced now.
        else if (auto *helper = dynamic_cast<HelperPageView *>(m_view.get()); helper && cameIntoSight)
            helper->checkAnswering();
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
    if (m_view || m_unavailable || m_waitingAfterCrash || !canBeSeen())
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
    m_view = makeView();
    if (!m_view)
        return;
    layout()->addWidget(m_view->widget());
    // Tab reaches the page where this control stands in the window, not after
    // the window's last control (where a view made later would be).
    setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(this, m_view->widget());
    m_view->widget()->show();
    m_view->setPageSource([this](const QString &name, const std::function<void(const QByteArray &)> &answer) {
        answer(m_drawPage ? m_drawPage(name) : QByteArray());
    });
    if (!m_address.isEmpty())
        load();
}

std::unique_ptr<PageView> WebBrowser::makeView()
{
    PageEvents events;
    events.started = [this] { emit loadStarted(); };
    events.finished = [this](bool ok) { emit loadFinished(ok); };
    events.addressChanged = [this](const QUrl &address) {
        if (address.isValid())
            m_address = address;
    };
    events.lost = [this](bool stoppedAnswering) { onViewLost(stoppedAnswering); };
    if (QGuiApplication::platformName() == u"xcb")
        return std::make_unique<HelperPageView>(this, std::move(events), WebRendering::isSoftware());
    if (PageViewFactory *factory = inProcessViews())
        return factory->create(this, std::move(events), WebRendering::isSoftware());
    return nullptr;
}

void WebBrowser::load()
{
    emit loadRequested();
    m_view->load(m_address);
}

// Ending the view ends the page's renderer process (and on X11 the helper).
void WebBrowser::releaseView()
{
    if (!m_view || canBeSeen())
        return;
    dropView();
}

void WebBrowser::dropView()
{
    setFocusPolicy(Qt::NoFocus);
    m_view.reset();
}

// The helper crashed or stopped answering: the page comes back with a new one
// at the next show (or navigation, or refresh). A helper found stopped by a
// show is replaced for that show; one that crashes at every start is not
// started again and again.
void WebBrowser::onViewLost(bool stoppedAnswering)
{
    dropView();
    m_waitingAfterCrash = !stoppedAnswering;
    if (canBeSeen())
        update();
}

// A minimised window's widgets still count as visible.
bool WebBrowser::canBeSeen() const
{
    return isVisible() && !window()->isMinimized();
}

} // namespace platform
