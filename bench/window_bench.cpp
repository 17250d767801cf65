// Measures the window-text protocol from outside, as the downloader sees it.
//
//   window-bench latency N        N deliveries into a running ovzdusak2, 5 ms
//                                  apart; prints the median and 90th percentile
//                                  of one call (µs)
//   window-bench startup PROGRAM  starts PROGRAM and prints the milliseconds until
//                                  its window is on the X display, painted
//   window-bench pageback COMMAND...
//                                  runs COMMAND (which brings the window back,
//                                  e.g. from the tray) and prints the milliseconds
//                                  until the page helper's window inside the
//                                  program's window is on the display, painted
#include "core/Limits.h"
#include "core/windowfinder/WindowFinder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <xcb/xcb.h>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <memory>
#include <set>
#include <cstdio>
#include <vector>

namespace {

const QString kCaption = QStringLiteral("Ovzdušák2");

int latency(int deliveries)
{
    const core::WindowSearch search =
        core::findWindowTarget(kCaption.toStdString(), "Pocasi", core::limits::kWindowSearchMs);
    if (!search.target) {
        std::fprintf(stderr, "no running ovzdusak2 window with its edit\n");
        return 1;
    }
    std::vector<qint64> micros;
    micros.reserve(deliveries);
    QElapsedTimer clock;
    for (int i = 0; i < deliveries; ++i) {
        const QString record = QStringLiteral("Stanice %1|%2|3||polojasno|%3||Odkaz|Zítra hezky.|http://example.org/")
                                   .arg(i)
                                   .arg(i % 360)
                                   .arg(i % 70 - 30);
        clock.start();
        core::setWindowText(*search.target, record.toStdString(), core::limits::kDeliveryMs);
        micros.push_back(clock.nsecsElapsed() / 1000);
        // Let the receiver repaint before the next one, so that a call does
        // not wait behind the previous record's painting.
        QThread::msleep(5);
    }
    std::sort(micros.begin(), micros.end());
    std::printf("deliveries %d median_us %lld p90_us %lld\n", deliveries, static_cast<long long>(micros[micros.size() / 2]),
                static_cast<long long>(micros[micros.size() * 9 / 10]));
    return 0;
}

template<typename Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

// A top-level window (or the frame around one) whose name begins with the caption.
std::optional<xcb_window_t> findWindow(xcb_connection_t *x, xcb_window_t parent, xcb_atom_t nameAtom, int depth)
{
    XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, parent), nullptr), &std::free);
    if (!tree)
        return std::nullopt;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        XReply<xcb_get_property_reply_t> name(
            xcb_get_property_reply(x, xcb_get_property(x, 0, children[i], nameAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                   nullptr),
            &std::free);
        if (name && QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(name.get())),
                                      xcb_get_property_value_length(name.get()))
                        .startsWith(kCaption))
            return children[i];
        if (depth > 0) {
            if (const auto found = findWindow(x, children[i], nameAtom, depth - 1))
                return found;
        }
    }
    return std::nullopt;
}

// Painted: mapped, and more than a few colours on it (an unpainted window is
// one colour, or black).
bool painted(xcb_connection_t *x, xcb_window_t window)
{
    XReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr), &std::free);
    XReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr), &std::free);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !geometry)
        return false;
    XReply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(x,
                            xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height,
                                          ~0u),
                            nullptr),
        &std::free);
    if (!image || xcb_get_image_data_length(image.get()) < 4)
        return false;
    const auto *pixels = reinterpret_cast<const quint32 *>(xcb_get_image_data(image.get()));
    const int count = xcb_get_image_data_length(image.get()) / 4;
    std::set<quint32> colours;
    for (int i = 0; i < count && colours.size() < 8; i += 7)
        colours.insert(pixels[i] & 0xffffff);
    return colours.size() >= 8;
}

int startup(const QString &program)
{
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(x.get())) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x.get())).data->root;
    const QByteArray atomName("_NET_WM_NAME");
    XReply<xcb_intern_atom_reply_t> nameAtom(
        xcb_intern_atom_reply(x.get(), xcb_intern_atom(x.get(), 0, atomName.size(), atomName.constData()), nullptr),
        &std::free);
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, {});
    if (!process.waitForStarted())
        return 1;
    for (;;) {
        const auto window = findWindow(x.get(), root, nameAtom->atom, 1);
        if (window && painted(x.get(), *window))
            break;
        if (clock.elapsed() > 30000 || process.state() != QProcess::Running)
            return 1;
        QThread::msleep(2);
    }
    std::printf("startup_ms %lld\n", static_cast<long long>(clock.elapsed()));
    process.terminate();
    process.waitForFinished();
    return 0;
}

std::optional<xcb_window_t> helperWindowBelow(xcb_connection_t *x, xcb_window_t top)
{
    XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, top), nullptr), &std::free);
    if (!tree)
        return std::nullopt;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        XReply<xcb_get_property_reply_t> name(
            xcb_get_property_reply(
                x, xcb_get_property(x, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr),
            &std::free);
        if (name && QByteArray(static_cast<const char *>(xcb_get_property_value(name.get())),
                               xcb_get_property_value_length(name.get()))
                        .startsWith("ovzdusak2-web"))
            return children[i];
        if (const auto below = helperWindowBelow(x, children[i]))
            return below;
    }
    return std::nullopt;
}

int pageBack(const QStringList &command)
{
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(x.get())) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x.get())).data->root;
    const QByteArray atomName("_NET_WM_NAME");
    XReply<xcb_intern_atom_reply_t> nameAtom(
        xcb_intern_atom_reply(x.get(), xcb_intern_atom(x.get(), 0, atomName.size(), atomName.constData()), nullptr),
        &std::free);
    QElapsedTimer clock;
    clock.start();
    // The command's own output (gdbus prints its reply) would mix with the figure.
    QProcess bringBack;
    bringBack.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bringBack.setStandardOutputFile(QProcess::nullDevice());
    bringBack.start(command.first(), command.mid(1));
    if (!bringBack.waitForFinished() || bringBack.exitStatus() != QProcess::NormalExit || bringBack.exitCode() != 0)
        return 1;
    for (;;) {
        // The window may be made anew when it comes back: looked for each time.
        const auto window = findWindow(x.get(), root, nameAtom->atom, 1);
        const auto page = window ? helperWindowBelow(x.get(), *window) : std::nullopt;
        if (page && painted(x.get(), *page))
            break;
        if (clock.elapsed() > 30000)
            return 1;
        QThread::msleep(5);
    }
    std::printf("pageback_ms %lld\n", static_cast<long long>(clock.elapsed()));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == u"latency")
        return latency(arguments[2].toInt());
    if (arguments.size() == 3 && arguments[1] == u"startup")
        return startup(arguments[2]);
    if (arguments.size() >= 3 && arguments[1] == u"pageback")
        return pageBack(arguments.mid(2));
    std::fprintf(stderr, "usage: window-bench latency N | window-bench startup PROGRAM | "
                         "window-bench pageback COMMAND...\n");
    return 2;
}
