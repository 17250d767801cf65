#include "platform/windowtext/WindowFinder.h"

#include "PublisherProxy.h"
#include "platform/Error.h"
#include "platform/windowtext/WindowMatching.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <algorithm>
#include <memory>

namespace platform {

namespace {

struct Candidate
{
    QString service;
    WindowInfo window;
};

// A busy receiver answers late when many deliveries come at once: listing
// keeps D-Bus's own 25 s, setting a text (handled inside the call) gets 30 s.
constexpr int kListingTimeoutMs = 25000;
constexpr int kSetTextTimeoutMs = 30000;

std::unique_ptr<LocalWindowTextPublisherInterface> publisher(const QString &service, int timeoutMs = kListingTimeoutMs)
{
    auto proxy = std::make_unique<LocalWindowTextPublisherInterface>(service, kWindowTextObjectPath,
                                                                     QDBusConnection::sessionBus());
    proxy->setTimeout(timeoutMs);
    return proxy;
}

// Every publisher's windows, most recently activated first. A publisher that
// does not answer is passed over.
QList<Candidate> windowsByActivation(const QDBusConnection &bus)
{
    QList<Candidate> candidates;
    const QStringList services = bus.interface()->registeredServiceNames();
    const QString prefix = kWindowTextServicePrefix + QStringLiteral(".p");
    for (const QString &service : services) {
        if (!service.startsWith(prefix))
            continue;
        QDBusReply<WindowInfoList> reply = publisher(service)->Windows();
        if (!reply.isValid())
            continue;
        for (const WindowInfo &window : reply.value())
            candidates.append({service, window});
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return a.window.activatedNs > b.window.activatedNs;
    });
    return candidates;
}

} // namespace

WindowSearch findWindowTarget(const QString &caption, const QString &childText)
{
    WindowSearch search;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return search;
    registerWindowTextTypes();

    for (const Candidate &candidate : windowsByActivation(bus)) {
        if (!captionMatches(candidate.window.caption, caption))
            continue;
        search.windowFound = true;
        QDBusReply<ControlInfoList> controls = publisher(candidate.service)->Children(candidate.window.id);
        if (controls.isValid()) {
            for (const ControlInfo &control : controls.value()) {
                if (childTextMatches(control.text, childText)) {
                    search.target = WindowTarget{candidate.service, candidate.window.id, control.id};
                    break;
                }
            }
        }
        break;
    }
    return search;
}

void setWindowText(const WindowTarget &target, const QString &text)
{
    registerWindowTextTypes();
    QDBusReply<void> reply = publisher(target.service, kSetTextTimeoutMs)->SetText(target.window, target.control, text);
    if (!reply.isValid())
        throw Error(QStringLiteral("Cannot deliver the text to %1: %2").arg(target.service, reply.error().message()));
}

} // namespace platform
