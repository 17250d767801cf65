#include "platform/FrameWatcher.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <xcb/xcb.h>

namespace platform {

namespace {

xcb_connection_t *x11Connection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t frameExtentsAtom(xcb_connection_t *connection)
{
    static const char name[] = "_NET_FRAME_EXTENTS";
    static xcb_atom_t atom = [connection] {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }();
    return atom;
}

} // namespace

FrameWatcher::FrameWatcher(QWidget *window) : QObject(window), m_window(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameWatcher::~FrameWatcher()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

// The window manager states the frame in device pixels; the program works in
// pixels of its own, which differ at a scale factor other than 1. Qt keeps
// the first frame it saw of a window, so the property is read here afresh.
QMarginsF FrameWatcher::frame() const
{
    xcb_connection_t *connection = x11Connection();
    const WId window = nativeWindow();
    if (connection && window) {
        const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, xcb_window_t(window),
                                                                  frameExtentsAtom(connection), XCB_ATOM_CARDINAL, 0, 4);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection, cookie, nullptr), &std::free);
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 16) {
            const auto *extents = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
            const qreal scale = m_window->devicePixelRatioF();
            // Left, right, top, bottom.
            return QMarginsF(extents[0] / scale, extents[2] / scale, extents[1] / scale, extents[3] / scale);
        }
    }
    const QWindow *handle = m_window->windowHandle();
    return handle ? QMarginsF(handle->frameMargins()) : QMarginsF();
}

// A window whose kind changes gets a new native window; the widget's own
// record of it lags behind.
WId FrameWatcher::nativeWindow() const
{
    const QWindow *handle = m_window->windowHandle();
    return handle && handle->handle() ? handle->winId() : 0;
}

bool FrameWatcher::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
    xcb_connection_t *connection = x11Connection();
    if (connection && change->atom == frameExtentsAtom(connection) && nativeWindow()
        && change->window == nativeWindow())
        QMetaObject::invokeMethod(this, &FrameWatcher::check, Qt::QueuedConnection);
    return false;
}

void FrameWatcher::check()
{
    const QMarginsF now = frame();
    if (now == m_last)
        return;
    m_last = now;
    emit frameChanged();
}

} // namespace platform
