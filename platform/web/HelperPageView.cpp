#include "platform/web/HelperPageView.h"

#include "platform/web/WebBrowser.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWindow>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace platform {

using namespace page_message;

namespace {

// The page is painted while its window is made; one that has not answered in
// this long has stopped.
constexpr int kAnswerTimeoutMs = 3000;
// Time a helper has to end by itself after its channel was closed.
constexpr int kEndTimeoutMs = 3000;

xcb_connection_t *xConnection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Once this returns, the X server has carried out every request made before.
void syncWithXServer()
{
    if (xcb_connection_t *connection = xConnection())
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Closing the channel tells the helper to end; one that does not is killed.
// Either way the process is reaped before its object goes.
void endHelper(QProcess *process, bool wait)
{
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    if (wait) {
        if (!process->waitForFinished(kEndTimeoutMs)) {
            process->kill();
            process->waitForFinished(kEndTimeoutMs);
        }
        delete process;
        return;
    }
    process->setParent(nullptr);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QTimer::singleShot(kEndTimeoutMs, process, &QProcess::kill);
}

} // namespace

HelperPageView::HelperPageView(QWidget *parent, PageEvents events, bool softwareDrawing)
      : QWidget(parent), m_events(std::move(events)), m_process(new QProcess(this))
{
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_answerTimer.setSingleShot(true);
    m_answerTimer.setInterval(kAnswerTimeoutMs);
    connect(&m_answerTimer, &QTimer::timeout, this, &HelperPageView::onStoppedAnswering);

    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        qWarning("ovzdusak2: no channel for the page view: %s", std::strerror(errno));
        QTimer::singleShot(0, this, &HelperPageView::onLost);
        return;
    }
    const int helperEnd = sockets[1];
    m_channel = new PageChannel(
        sockets[0], [this](quint8 kind, QDataStream &fields) { onMessage(kind, fields); }, this);
    connect(m_channel, &PageChannel::closed, this, &HelperPageView::onLost);

    // The helper's end stays open in the helper alone, and the helper ends
    // with this process even when this one is killed.
    m_process->setChildProcessModifier([helperEnd] {
        ::fcntl(helperEnd, F_SETFD, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::finished, this, &HelperPageView::onLost);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            qWarning("ovzdusak2: the page view %s cannot start: %s", qPrintable(m_process->program()),
                     qPrintable(m_process->errorString()));
            onLost();
        }
    });
    QStringList arguments{QStringLiteral("--channel=%1").arg(helperEnd)};
    if (softwareDrawing)
        arguments << QStringLiteral("--software");
    m_process->start(WebBrowser::pageViewFile(QStringLiteral("ovzdusak2-web")), arguments);
    ::close(helperEnd);
}

HelperPageView::~HelperPageView()
{
    m_answerTimer.stop();
    if (m_channel)
        m_channel->close();
    delete m_container;
    // Hiding the page does not wait for the helper to end.
    if (m_process) {
        disconnect(m_process, nullptr, this, nullptr);
        endHelper(m_process, QCoreApplication::closingDown());
    }
}

void HelperPageView::endNow()
{
    disconnect(m_process, nullptr, this, nullptr);
    if (m_channel)
        m_channel->close();
    endHelper(m_process, true);
    m_process = nullptr;
}

void HelperPageView::load(const QUrl &address)
{
    if (m_channel)
        m_channel->send(Load, ++m_loadSerial, address);
}

void HelperPageView::reload()
{
    if (m_channel)
        m_channel->send(Reload);
}

void HelperPageView::readText(std::function<void(const QString &text)> done)
{
    if (!m_channel || !m_channel->isOpen()) {
        done(QString());
        return;
    }
    const quint32 request = ++m_nextRequest;
    m_reading.insert(request, std::move(done));
    m_channel->send(ReadText, request);
}

void HelperPageView::checkAnswering()
{
    if (!m_channel || !m_channel->isOpen() || m_answerTimer.isActive())
        return;
    m_channel->send(Ping, ++m_pingToken);
    m_answerTimer.start();
}

void HelperPageView::onMessage(quint8 kind, QDataStream &fields)
{
    switch (kind) {
    case Window: {
        quint64 window = 0;
        fields >> window;
        embed(window);
        break;
    }
    case LoadStarted:
        if (m_events.started)
            m_events.started();
        break;
    case LoadFinished: {
        bool ok = false;
        fields >> ok;
        if (m_events.finished)
            m_events.finished(ok);
        break;
    }
    case AddressChanged: {
        qint32 serial = 0;
        QUrl address;
        fields >> serial >> address;
        // A later load has been asked for meanwhile: its address counts.
        if (serial == m_loadSerial && m_events.addressChanged)
            m_events.addressChanged(address);
        break;
    }
    case DrawPage: {
        quint32 request = 0;
        QString name;
        fields >> request >> name;
        const auto answer = [channel = QPointer<PageChannel>(m_channel), request](const QByteArray &page) {
            if (channel)
                channel->send(PageDrawn, request, page);
        };
        if (m_pageSource)
            m_pageSource(name, answer);
        else
            answer(QByteArray());
        break;
    }
    case FocusTaken:
        m_pageHasKeyboard = true;
        if (!hasFocus()) {
            m_focusFromPage = true;
            setFocus(Qt::MouseFocusReason);
            m_focusFromPage = false;
        }
        break;
    case FocusLeaves: {
        bool forward = true;
        fields >> forward;
        keyboardToProgram();
        focusNextPrevChild(forward);
        break;
    }
    case Text: {
        quint32 request = 0;
        QString text;
        fields >> request >> text;
        if (auto done = m_reading.take(request))
            done(text);
        break;
    }
    case Shortcut: {
        QKeySequence pressed;
        fields >> pressed;
        for (QAction *action : window()->findChildren<QAction *>()) {
            if (action->shortcutContext() != Qt::WidgetShortcut && action->isEnabled()
                && action->shortcuts().contains(pressed)) {
                action->trigger();
                break;
            }
        }
        break;
    }
    case Pong: {
        quint32 token = 0;
        fields >> token;
        if (token == m_pingToken)
            m_answerTimer.stop();
        break;
    }
    default:
        break;
    }
}

// The helper's window, made but not mapped, goes into this control's place
// before it is shown: it never appears on the desktop by itself.
void HelperPageView::embed(quint64 window)
{
    if (m_container)
        return;
    QWindow *foreign = QWindow::fromWinId(WId(window));
    m_container = QWidget::createWindowContainer(foreign, this);
    m_container->setFocusPolicy(Qt::NoFocus);
    layout()->addWidget(m_container);
    m_container->show();
    announceEmbedded();
}

void HelperPageView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The container, shown before this, has its window in place now.
    announceEmbedded();
    if (QWindow *handle = window()->windowHandle())
        handle->installEventFilter(this);
}

void HelperPageView::announceEmbedded()
{
    if (m_embedded || !m_container || !m_container->isVisible() || !m_channel)
        return;
    syncWithXServer();
    m_embedded = true;
    m_channel->send(Embedded);
    QList<QKeySequence> keys;
    for (const QAction *action : window()->findChildren<QAction *>()) {
        if (action->shortcutContext() != Qt::WidgetShortcut)
            keys << action->shortcuts();
    }
    m_channel->send(Shortcuts, keys);
}

void HelperPageView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_focusFromPage || !m_channel)
        return;
    const quint8 entry = event->reason() == Qt::TabFocusReason      ? First
                         : event->reason() == Qt::BacktabFocusReason ? Last
                                                                      : Current;
    m_pageHasKeyboard = true;
    m_channel->send(TakeFocus, entry);
}

// A click anywhere in the program's window (the page's window gets its own
// clicks) takes the keyboard back from the page.
bool HelperPageView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && m_pageHasKeyboard)
        keyboardToProgram();
    return QWidget::eventFilter(watched, event);
}

void HelperPageView::keyboardToProgram()
{
    m_pageHasKeyboard = false;
    xcb_connection_t *connection = xConnection();
    if (!connection)
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window()->winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

void HelperPageView::onStoppedAnswering()
{
    m_stoppedAnswering = true;
    m_process->kill();
    onLost();
}

void HelperPageView::onLost()
{
    if (m_lost)
        return;
    m_lost = true;
    m_answerTimer.stop();
    if (m_channel)
        m_channel->close();
    for (const auto &done : std::as_const(m_reading))
        done(QString());
    m_reading.clear();
    // The browser deletes this view; not from inside the channel's own call.
    QTimer::singleShot(0, this, [this] {
        if (m_events.lost)
            m_events.lost(m_stoppedAnswering);
    });
}

} // namespace platform
