#include "platform/windowtext/WindowFinder.h"

#include "platform/windowtext/SessionBus.h"
#include "platform/windowtext/WindowMatching.h"
#include "platform/windowtext/WindowTextProtocol.h"

#include <QDeadlineTimer>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <list>
#include <optional>
#include <systemd/sd-bus.h>

namespace platform {

namespace {

// The bus's own time-out of a call lies beyond the deadline, so that the
// deadline alone decides and an error reply before it always comes from the other side.
uint64_t replyTimeoutUs(QDeadlineTimer deadline)
{
    return uint64_t(qMax<qint64>(0, deadline.remainingTime()) + 1000) * 1000;
}

// An answer to one call: its error name and message when it is an error, else its arguments to read.
class Answer
{
public:
    explicit Answer(sd_bus_message *reply) : m_reply(reply) { }

    bool isError() const { return sd_bus_message_is_method_error(m_reply, nullptr) > 0; }
    QString errorName() const { return QString::fromUtf8(sd_bus_message_get_error(m_reply)->name); }
    QString errorMessage() const { return QString::fromUtf8(sd_bus_message_get_error(m_reply)->message); }
    sd_bus_message *reply() const { return m_reply; }

private:
    sd_bus_message *m_reply;
};

using AnswerHandler = std::function<void(const Answer &)>;

// Calls sent together, each with what to do with its answer; waits until all
// have answered, including calls sent from those handlers, or the deadline
// has passed. Calls still open then are dropped with the round.
class CallRound
{
public:
    CallRound(sd_bus *bus, QDeadlineTimer deadline) : m_bus(bus), m_deadline(deadline) { }
    ~CallRound()
    {
        for (Call &call : m_calls)
            sd_bus_slot_unref(call.slot);
    }
    CallRound(const CallRound &) = delete;
    CallRound &operator=(const CallRound &) = delete;

    // Sends a call with the arguments appendArguments adds; false when it could not be sent.
    bool send(const QString &service, const QString &path, const QString &interface, const QString &method,
              const std::function<int(sd_bus_message *)> &appendArguments, AnswerHandler onAnswer)
    {
        sd_bus_message *message = nullptr;
        int error = sd_bus_message_new_method_call(m_bus, &message, service.toUtf8().constData(),
                                                   path.toUtf8().constData(), interface.toUtf8().constData(),
                                                   method.toUtf8().constData());
        if (error >= 0 && appendArguments)
            error = appendArguments(message);
        Call &call = m_calls.emplace_back(Call{this, nullptr, std::move(onAnswer)});
        if (error >= 0)
            error = sd_bus_call_async(m_bus, &call.slot, message, &CallRound::answered, &call,
                                      replyTimeoutUs(m_deadline));
        sd_bus_message_unref(message);
        if (error < 0) {
            m_calls.pop_back();
            return false;
        }
        ++m_open;
        return true;
    }

    void wait()
    {
        while (m_open > 0 && !m_deadline.hasExpired()) {
            const int processed = sd_bus_process(m_bus, nullptr);
            if (processed < 0)
                return;
            if (processed > 0)
                continue;
            if (sd_bus_wait(m_bus, uint64_t(qMax<qint64>(0, m_deadline.remainingTime())) * 1000) < 0)
                return;
        }
    }

private:
    struct Call
    {
        CallRound *round;
        sd_bus_slot *slot;
        AnswerHandler onAnswer;
    };

    static int answered(sd_bus_message *reply, void *userdata, sd_bus_error *)
    {
        auto *call = static_cast<Call *>(userdata);
        --call->round->m_open;
        call->onAnswer(Answer(reply));
        return 0;
    }

    sd_bus *m_bus;
    QDeadlineTimer m_deadline;
    // Stable addresses: each call's slot points at its entry.
    std::list<Call> m_calls;
    int m_open = 0;
};

bool callPublisher(CallRound &round, const QString &service, const QString &method,
                   const std::function<int(sd_bus_message *)> &appendArguments, AnswerHandler onAnswer)
{
    return round.send(service, kWindowTextObjectPath, kWindowTextInterface, method, appendArguments,
                      std::move(onAnswer));
}

QString readString(const char *text)
{
    return QString::fromUtf8(text);
}

// a(usx); nothing when the answer is not of that type.
std::optional<WindowInfoList> readWindows(sd_bus_message *reply)
{
    WindowInfoList windows;
    if (sd_bus_message_enter_container(reply, SD_BUS_TYPE_ARRAY, "(usx)") <= 0)
        return std::nullopt;
    uint32_t id = 0;
    const char *caption = nullptr;
    int64_t activatedNs = 0;
    int read = 0;
    while ((read = sd_bus_message_read(reply, "(usx)", &id, &caption, &activatedNs)) > 0)
        windows.append({id, readString(caption), activatedNs});
    if (read < 0)
        return std::nullopt;
    return windows;
}

// a(us); nothing when the answer is not of that type.
std::optional<ControlInfoList> readControls(sd_bus_message *reply)
{
    ControlInfoList controls;
    if (sd_bus_message_enter_container(reply, SD_BUS_TYPE_ARRAY, "(us)") <= 0)
        return std::nullopt;
    uint32_t id = 0;
    const char *text = nullptr;
    int read = 0;
    while ((read = sd_bus_message_read(reply, "(us)", &id, &text)) > 0)
        controls.append({id, readString(text)});
    if (read < 0)
        return std::nullopt;
    return controls;
}

struct Match
{
    QString service;
    WindowInfo window;
    // Set once the publisher has listed the window's controls.
    bool controlsAnswered = false;
    std::optional<ControlInfoList> controls;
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

    QStringList services;
    {
        bool listed = false;
        CallRound listing(bus.bus->get(), deadline);
        const QString prefix = kWindowTextServicePrefix + QStringLiteral(".p");
        listing.send(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"), {}, [&](const Answer &answer) {
                listed = true;
                char **names = nullptr;
                if (answer.isError() || sd_bus_message_read_strv(answer.reply(), &names) < 0)
                    return;
                for (char **name = names; *name; ++name) {
                    const QString service = QString::fromUtf8(*name);
                    if (service.startsWith(prefix))
                        services.append(service);
                    std::free(*name);
                }
                std::free(names);
            });
        listing.wait();
        if (!listed) {
            search.gap = WindowSearch::Gap::BusSilent;
            search.cause = QStringLiteral("the session bus did not list its names in time");
            return search;
        }
    }

    // Every publisher at once; each matching window is asked for its controls
    // as soon as its publisher has answered, so a silent publisher delays no one.
    std::list<Match> matches;
    QSet<QString> answered;
    CallRound round(bus.bus->get(), deadline);
    for (const QString &service : services) {
        callPublisher(round, service, QStringLiteral("Windows"), {}, [&, service](const Answer &answer) {
            answered.insert(service);
            const auto windows = answer.isError() ? std::nullopt : readWindows(answer.reply());
            if (!windows)
                return;
            for (const WindowInfo &window : *windows) {
                if (!captionMatches(window.caption, caption))
                    continue;
                Match &match = matches.emplace_back(Match{service, window, false, std::nullopt});
                const quint32 id = window.id;
                callPublisher(
                    round, service, QStringLiteral("Children"),
                    [id](sd_bus_message *call) { return sd_bus_message_append(call, "u", uint32_t(id)); },
                    [&match](const Answer &children) {
                        match.controlsAnswered = true;
                        if (!children.isError())
                            match.controls = readControls(children.reply());
                    });
            }
        });
    }
    round.wait();

    if (matches.empty()) {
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
    if (!match.controlsAnswered) {
        search.gap = WindowSearch::Gap::WindowSilent;
        search.cause =
            QStringLiteral("%1 did not list the controls of window %2 in time").arg(match.service).arg(match.window.id);
        return search;
    }
    if (!match.controls)
        return search;
    for (const ControlInfo &control : *match.controls) {
        if (childTextMatches(control.text, childText)) {
            search.target = WindowTarget{match.service, match.window.id, control.id};
            break;
        }
    }
    return search;
}

void setWindowText(const WindowTarget &target, const QString &text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const SessionBusConnection bus = connectSessionBus(deadline);
    if (bus.state != SessionBusConnection::State::Connected)
        throw DeliveryError(DeliveryError::Kind::ReceiverGone,
                            QStringLiteral("%1: the session bus cannot be reached: %2").arg(target.service, bus.cause));
    const QByteArray utf8 = text.toUtf8();
    bool confirmed = false;
    QString errorName;
    QString errorMessage;
    CallRound round(bus.bus->get(), deadline);
    const bool sent = callPublisher(
        round, target.service, QStringLiteral("SetText"),
        [&](sd_bus_message *call) {
            return sd_bus_message_append(call, "uus", uint32_t(target.window), uint32_t(target.control),
                                         utf8.constData());
        },
        [&](const Answer &answer) {
            confirmed = true;
            if (answer.isError()) {
                errorName = answer.errorName();
                errorMessage = answer.errorMessage();
            }
        });
    if (!sent)
        throw DeliveryError(DeliveryError::Kind::Refused,
                            QStringLiteral("%1: the text cannot be sent over the bus").arg(target.service));
    round.wait();
    if (!confirmed)
        throw DeliveryError(DeliveryError::Kind::NotConfirmed,
                            QStringLiteral("%1 did not confirm within %2 ms").arg(target.service).arg(timeoutMs));
    if (errorName.isEmpty())
        return;
    const QString cause = QStringLiteral("%1: %2: %3").arg(target.service, errorName, errorMessage);
    // The bus answers for a receiver that left, or was never there.
    const bool gone = errorName == QLatin1String(SD_BUS_ERROR_NO_REPLY)
        || errorName == QLatin1String(SD_BUS_ERROR_SERVICE_UNKNOWN)
        || errorName == QLatin1String("org.freedesktop.DBus.Error.Disconnected");
    throw DeliveryError(gone ? DeliveryError::Kind::ReceiverGone : DeliveryError::Kind::Refused, cause);
}

} // namespace platform
