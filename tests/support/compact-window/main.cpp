// The main window switched to compact mode, as the window manager frames it.
// Run in an empty program folder on a display with a window manager (it waits
// for one to come up); prints
//   frame WIDTHxHEIGHT   the outer frame in device pixels, as the X server has it
//   covered yes|no       whether the readings cover the whole client area
// once the frame has stayed the same for a second, then exits.
#include "viewer/window/MainWindow.h"
#include "platform/web/WebRendering.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

// The window manager's frame: the top-most ancestor of the window below the root.
QSize outerFrame(QWindow *window)
{
    auto *connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_window_t frame = xcb_window_t(window->winId());
    for (;;) {
        ReplyPointer<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr), &std::free);
        if (!tree || tree->parent == tree->root)
            break;
        frame = tree->parent;
    }
    ReplyPointer<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr), &std::free);
    if (!geometry)
        return {};
    return QSize(geometry->width + 2 * geometry->border_width, geometry->height + 2 * geometry->border_width);
}

bool windowManagerRuns()
{
    auto *connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    ReplyPointer<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr), &std::free);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    ReplyPointer<xcb_get_property_reply_t> check(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    return check && xcb_get_property_value_length(check.get()) == 4;
}

bool readingsCoverTheClientArea(const QWidget *window)
{
    const auto *client = window->findChild<QWidget *>(QStringLiteral("clientArea"));
    const auto *topPanel = window->findChild<QWidget *>(QStringLiteral("topPanel"));
    const auto *readings = window->findChild<QWidget *>(QStringLiteral("readingsPanel"));
    // Siblings later in the list are stacked above the earlier ones.
    const QObjectList &stacking = client->children();
    for (qsizetype above = stacking.indexOf(topPanel) + 1; above < stacking.size(); ++above) {
        const auto *widget = qobject_cast<const QWidget *>(stacking[above]);
        if (widget && widget->isVisible() && widget->geometry().intersects(client->rect()))
            return false;
    }
    const QRect readingsInClient(readings->mapTo(client, QPoint(0, 0)), readings->size());
    return topPanel->geometry().contains(client->rect()) && readingsInClient.bottom() >= client->rect().bottom();
}

} // namespace

int main(int argc, char *argv[])
{
    platform::WebRendering::choose();
    QApplication application(argc, argv);
    platform::WebRendering::forgetInEnvironment();
    QApplication::setQuitOnLastWindowClosed(false);
    // A window mapped before the window manager runs would stay unframed.
    QElapsedTimer waited;
    waited.start();
    while (!windowManagerRuns()) {
        if (waited.elapsed() > 20000) {
            std::fprintf(stderr, "compact-window: no window manager on the display\n");
            return 1;
        }
        QThread::msleep(50);
    }
    MainWindow window;
    window.show();
    QTimer::singleShot(500, &window,
                       [&window] { window.findChild<QAction *>(QStringLiteral("compactModeAction"))->trigger(); });

    QSize lastFrame;
    QElapsedTimer steady, overall;
    overall.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (overall.elapsed() < 1000 || !window.windowHandle())
            return;
        const QSize frame = outerFrame(window.windowHandle());
        if (frame != lastFrame) {
            lastFrame = frame;
            steady.start();
            return;
        }
        if (steady.elapsed() < 1000 && overall.elapsed() < 20000)
            return;
        std::printf("frame %dx%d\ncovered %s\n", frame.width(), frame.height(),
                    readingsCoverTheClientArea(&window) ? "yes" : "no");
        std::fflush(stdout);
        QApplication::quit();
    });
    poll.start(50);
    return QApplication::exec();
}
