#include "platform/windowtext/WindowFinder.h"

#include "platform/windowtext/SessionBus.h"
#include "platform/windowtext/WindowMatching.h"
#include "platform/windowtext/WindowTextTypes.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace platform {

namespace {

// Qt's own time-out of a call lies beyond the deadline, so that the deadline
// alone decides and an error reply before it always comes from the other side.
int replyTimeoutMs(QDeadlineTimer deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime())) + 1000;
}

QDBusMessage publisherCall(const QString &service, const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, kWindowTextObjectPath, kWindowTextInterface, method);
    call.setArguments(arguments);
    return call;
}

// Calls sent together, each with what to do with its answer; waits until all
// have answered, including calls sent from those handlers, or the deadline
// has passed.
class CallRound
{
public:
    CallRound(QDBusConnection bus, QDeadlineTimer deadline) : m_bus(std::move(bus)), m_deadline(deadline) {}

    QDBusPendingCall send(
        const QDBusMessage &message,
        std::function<void(const QDBusPendingCall &)> onAnswer = [](const QDBusPendingCall &) {})
    {
        const QDBusPendingCall call = m_bus.asyncCall(message, replyTimeoutMs(m_deadline));
        ++m_open;
        auto *watcher = new QDBusPendingCallWatcher(call, &m_loop);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_loop,
                         [this, onAnswer = std::move(onAnswer)](QDBusPendingCallWatcher *answered) {
                             onAnswer(*answered);
                             if (--m_open == 0)
                                 m_loop.quit();
                         });
        return call;
    }

    void wait()
    {
        if (m_open == 0 || m_deadline.hasExpired())
            return;
        QTimer::singleShot(m_deadline.remainingTime(), &m_loop, &QEventLoop::quit);
        m_loop.exec();
    }

private:
    QDBusConnection m_bus;
    QDeadlineTimer m_deadline;
    QEventLoop m_loop;
    int m_open = 0;
};

struct Match
{
    QString service;
    WindowInfo window;
    QDBusPendingCall controls;
};

} // namespace

WindowSearch findWindowTarget(const QString &caption, const QString &childText, int timeoutMs)
{
    WindowSearch search;
    const QDeadlineTimer deadline(timeoutMs);
    const SessionBusConnection bus = connectSessionBus(deadline);
    if (bus.state == SessionBusConnection::State::Silent) {
        search.gap = WindowSearch::Gap::BusSilent;
        search.cause = bus.cause;
    }
    if (bus.state != SessionBusConnection::State::Connected)
        return search;
    registerWindowTextTypes();

    QStringList services;
    {
        CallRound listing(bus.connection, deadline);
        const QDBusPendingCall names = listing.send(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames")));
        listing.wait();
        if (!names.isFinished()) {
            search.gap = WindowSearch::Gap::BusSilent;
            search.cause = QStringLiteral("the session bus did not list its names in time");
            return search;
        }
        const QString prefix = kWindowTextServicePrefix + QStringLiteral(".p");
        for (const QString &name : QDBusPendingReply<QStringList>(names).value()) {
            if (name.startsWith(prefix))
                services.append(name);
        }
    }

    // Every publisher at once; each matching window is asked for its controls
    // as soon as its publisher has answered, so a silent publisher delays no one.
    QList<Match> matches;
    QSet<QString> answered;
    CallRound round(bus.connection, deadline);
    for (const QString &service : services) {
        round.send(publisherCall(service, QStringLiteral("Windows")), [&, service](const QDBusPendingCall &call) {
            answered.insert(service);
            const QDBusPendingReply<WindowInfoList> reply(call);
            if (reply.isError())
                return;
            for (const WindowInfo &window : reply.value()) {
                if (captionMatches(window.caption, caption)) {
                    const QDBusPendingCall controls = round.send(
                        publisherCall(service, QStringLiteral("Children"), {QVariant::fromValue(window.id)}));
                    matches.append({service, window, controls});
                }
            }
        });
    }
    round.wait();

    if (matches.isEmpty()) {
        QStringList silent;
        for (const QString &service : services) {
            if (!answered.contains(service))
                silent.append(service);
        }
        if (!silent.isEmpty()) {
            search.gap = WindowSearch::Gap::PublisherSilent;
            search.cause = QStringLiteral("no answer in time from %1").arg(silent.join(QStringLiteral(", ")));
        }
        return search;
    }

    // The most recently activated matching window is the target window.
    const Match &match = *std::max_element(matches.cbegin(), matches.cend(), [](const Match &a, const Match &b) {
        return a.window.activatedNs < b.window.activatedNs;
    });
    search.windowFound = true;
    search.caption = match.window.caption;
    if (!match.controls.isFinished()) {
        search.gap = WindowSearch::Gap::WindowSilent;
        search.cause =
            QStringLiteral("%1 did not list the controls of window %2 in time").arg(match.service).arg(match.window.id);
        return search;
    }
    const QDBusPendingReply<ControlInfoList> controls(match.controls);
    if (controls.isError())
        return search;
    for (const ControlInfo &control : controls.value()) {
        if (childTextMatches(control.text, childText)) {
            search.target = WindowTarget{match.service, match.window.id, control.id};
            break;
        }
    }
    return search;
}

void setWindowText(const WindowTarget &target, const QString &text, int timeoutMs)
{
    registerWindowTextTypes();
    CallRound round(QDBusConnection::sessionBus(), QDeadlineTimer(timeoutMs));
    const QDBusPendingCall call = round.send(
        publisherCall(target.service, QStringLiteral("SetText"),
                      {QVariant::fromValue(target.window), QVariant::fromValue(target.control), QVariant(text)}));
    round.wait();
    if (!call.isFinished())
        throw DeliveryError(DeliveryError::Kind::NotConfirmed,
                            QStringLiteral("%1 did not confirm within %2 ms").arg(target.service).arg(timeoutMs));
    if (!call.isError())
        return;
    const QDBusError error = call.error();
    const QString cause = QStringLiteral("%1: %2: %3").arg(target.service, error.name(), error.message());
    // The bus answers for a receiver that left, or was never there.
    const bool gone = error.type() == QDBusError::NoReply || error.type() == QDBusError::ServiceUnknown
        || error.type() == QDBusError::Disconnected;
    throw DeliveryError(gone ? DeliveryError::Kind::ReceiverGone : DeliveryError::Kind::Refused, cause);
}

} // namespace platform
