#include "platform/web/helper/PageServer.h"

#include "platform/web/engine/EnginePageView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWindow>
#include <xcb/xcb.h>

namespace platform {

namespace {

// The keyboard of the X server goes to that window: the program's window
// manager only ever gives it to the program's own window, which holds this one.
void takeKeyboard(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(x11->connection());
}

} // namespace

using namespace page_message;

PageServer::PageServer(int channelSocket)
      : m_channel(channelSocket, [this](quint8 kind, QDataStream &fields) { onMessage(kind, fields); })
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageEvents events;
    events.started = [this] { m_channel.send(LoadStarted); };
    events.finished = [this](bool ok) { m_channel.send(LoadFinished, ok); };
    events.addressChanged = [this](const QUrl &address) { m_channel.send(AddressChanged, m_loadSerial, address); };
    m_page = std::make_unique<EnginePageView>(this, events);
    layout->addWidget(m_page->widget());
    m_page->setPageSource([this](const QString &name, std::function<void(const QByteArray &)> answer) {
        const quint32 request = ++m_nextRequest;
        m_drawing.insert(request, std::move(answer));
        m_channel.send(DrawPage, request, name);
    });
    // Without the program there is nobody to show the page to.
    connect(&m_channel, &PageChannel::closed, qApp, &QCoreApplication::quit);
    // Made now, shown once it is inside the program's window.
    m_channel.send(Window, quint64(winId()));
    windowHandle()->installEventFilter(this);
    qApp->installNativeEventFilter(this);
}

PageServer::~PageServer()
{
    qApp->removeNativeEventFilter(this);
}

void PageServer::onMessage(quint8 kind, QDataStream &fields)
{
    switch (kind) {
    case Load: {
        QUrl address;
        fields >> m_loadSerial >> address;
        m_page->load(address);
        break;
    }
    case Reload:
        m_page->reload();
        break;
    case PageDrawn: {
        quint32 request = 0;
        QByteArray page;
        fields >> request >> page;
        if (auto answer = m_drawing.take(request))
            answer(page);
        break;
    }
    case Embedded:
        // The program sizes the window; shown at its own size, a window that
        // was never resized would take its contents' size.
        setAttribute(Qt::WA_Resized);
        show();
        break;
    case TakeFocus: {
        quint8 entry = Current;
        fields >> entry;
        takeFocus(entry == First ? Qt::TabFocusReason : entry == Last ? Qt::BacktabFocusReason : Qt::OtherFocusReason);
        break;
    }
    case ReadText: {
        quint32 request = 0;
        fields >> request;
        m_page->readText([this, request](const QString &text) { m_channel.send(Text, request, text); });
        break;
    }
    case Shortcuts:
        fields >> m_programKeys;
        break;
    case Ping: {
        quint32 token = 0;
        fields >> token;
        m_channel.send(Pong, token);
        break;
    }
    default:
        break;
    }
}

// The program gave its keyboard focus to the page: by Tab from its control
// before (the page's first element), by Shift+Tab (its last), or otherwise.
void PageServer::takeFocus(Qt::FocusReason reason)
{
    m_pendingFocus = reason;
    if (isActiveWindow())
        focusPage();
    else
        takeKeyboard(this);
}

void PageServer::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_pendingFocus != Qt::NoFocusReason)
        focusPage();
}

// The engine chooses the page's first or last element by the reason its view
// gets the focus for.
void PageServer::focusPage()
{
    const Qt::FocusReason reason = m_pendingFocus;
    m_pendingFocus = Qt::NoFocusReason;
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
        m_page->view()->clearFocus();
    m_page->view()->setFocus(reason);
}

// A click in the page takes the keyboard, as a click in any control does.
// The program window's own keys work from the page too, before the page
// sees them, as they do from any control of the window.
bool PageServer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && !isActiveWindow()) {
        takeKeyboard(this);
        m_channel.send(FocusTaken);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        if (m_programKeys.contains(pressed)) {
            m_channel.send(Shortcut, pressed);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The X server gives a key to the window under the pointer when that lies
// inside the window that has the keyboard: with the program's window having
// it and the pointer over the page, the page would take keys typed into the
// program's controls. Such a key goes on to the window that has the keyboard.
bool PageServer::nativeEventFilter(const QByteArray &type, void *message, qintptr *)
{
    if (type != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    const uint8_t kind = event->response_type & ~0x80;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
        return false;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_get_input_focus_reply_t *focus =
        xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr);
    const xcb_window_t keyboard = focus ? focus->focus : XCB_NONE;
    free(focus);
    auto *key = static_cast<xcb_key_press_event_t *>(message);
    // None and PointerRoot: no window has the keyboard, the pointer decides.
    if (keyboard == xcb_window_t(winId()) || keyboard == XCB_NONE || keyboard == XCB_INPUT_FOCUS_POINTER_ROOT
        || key->event != xcb_window_t(winId()))
        return false;
    key->event = keyboard;
    key->child = XCB_NONE;
    xcb_send_event(x11->connection(), false, keyboard,
                   kind == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char *>(key));
    xcb_flush(x11->connection());
    return true;
}

// Tab past the page's last element (or Shift+Tab past its first): the
// keyboard goes back to the program's controls.
bool PageServer::focusNextPrevChild(bool next)
{
    m_channel.send(FocusLeaves, next);
    return true;
}

} // namespace platform
