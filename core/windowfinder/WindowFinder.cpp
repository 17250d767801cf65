#include "core/windowfinder/WindowFinder.h"

#include "core/windowfinder/CallRound.h"
#include "core/windowfinder/SessionBus.h"
#include "core/windowtext/WindowMatching.h"
#include "core/windowtext/WindowTextProtocol.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <list>
#include <set>
#include <systemd/sd-bus.h>
#include <vector>

namespace core {

namespace {

// A published top-level window: its id, caption, and when it was last
// activated (CLOCK_MONOTONIC nanoseconds, comparable between processes).
struct WindowInfo
{
    std::uint32_t id = 0;
    std::string caption;
    std::int64_t activatedNs = 0;
};

// A control a window offers for delivery.
struct ControlInfo
{
    std::uint32_t id = 0;
    std::string text;
};

bool callPublisher(CallRound &round, const std::string &service, const std::string &method,
                   const ArgumentWriter &appendArguments, AnswerHandler onAnswer)
{
    return round.send(service, windowtext::kObjectPath, windowtext::kInterface, method, appendArguments,
                      std::move(onAnswer));
}

// An array of structures of the given type, each read by readOne (which
// returns what sd_bus_message_read returns); nothing when the answer is not
// of that type.
template<typename Item, typename ReadOne>
std::optional<std::vector<Item>> readArray(sd_bus_message *reply, const char *type, ReadOne readOne)
{
    std::vector<Item> items;
    if (sd_bus_message_enter_container(reply, SD_BUS_TYPE_ARRAY, type) <= 0)
        return std::nullopt;
    Item item;
    int read = 0;
    while ((read = readOne(item)) > 0)
        items.push_back(item);
    if (read < 0)
        return std::nullopt;
    return items;
}

std::optional<std::vector<WindowInfo>> readWindows(sd_bus_message *reply)
{
    return readArray<WindowInfo>(reply, "(usx)", [reply](WindowInfo &window) {
        const char *caption = nullptr;
        const int read = sd_bus_message_read(reply, "(usx)", &window.id, &caption, &window.activatedNs);
        if (read > 0)
            window.caption = caption;
        return read;
    });
}

std::optional<std::vector<ControlInfo>> readControls(sd_bus_message *reply)
{
    return readArray<ControlInfo>(reply, "(us)", [reply](ControlInfo &control) {
        const char *text = nullptr;
        const int read = sd_bus_message_read(reply, "(us)", &control.id, &text);
        if (read > 0)
            control.text = text;
        return read;
    });
}

// The publishers on the bus; nothing when the bus did not list its names in time.
std::optional<std::vector<std::string>> listPublishers(sd_bus *bus, const Deadline &deadline)
{
    bool listed = false;
    std::vector<std::string> services;
    const std::string prefix = std::string(windowtext::kServicePrefix) + ".p";
    CallRound listing(bus, deadline);
    listing.send("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames", {},
                 [&](const Answer &answer) {
                     listed = true;
                     char **names = nullptr;
                     if (answer.isError() || sd_bus_message_read_strv(answer.reply(), &names) < 0)
                         return;
                     for (char **name = names; *name; ++name) {
                         if (std::string_view(*name).substr(0, prefix.size()) == prefix)
                             services.emplace_back(*name);
                         std::free(*name);
                     }
                     std::free(names);
                 });
    listing.wait();
    if (!listed)
        return std::nullopt;
    return services;
}

struct Match
{
    std::string service;
    WindowInfo window;
    // Set once the publisher has listed the window's controls.
    bool controlsAnswered = false;
    std::optional<std::vector<ControlInfo>> controls;
};

std::string joined(const std::vector<std::string> &parts, std::string_view separator)
{
    std::string text;
    for (const std::string &part : parts) {
        if (!text.empty())
            text += separator;
        text += part;
    }
    return text;
}

// Asks the given publishers for their windows, and each window that
// windowMatches for its controls; the most recently activated window that
// matched is the target window, and in it the first control with the child
// text is the target control. With anyWindowWithChild, a window that offers
// no such control is passed over for the next one.
WindowSearch searchPublishers(sd_bus *bus, const Deadline &deadline, const std::vector<std::string> &services,
                              const std::function<bool(const WindowInfo &)> &windowMatches,
                              std::string_view childText, bool anyWindowWithChild)
{
    WindowSearch search;
    // Every publisher at once; each matching window is asked for its controls
    // as soon as its publisher has answered, so a silent publisher delays no one.
    std::list<Match> matches;
    std::set<std::string> answered;
    CallRound round(bus, deadline);
    for (const std::string &service : services) {
        callPublisher(round, service, "Windows", {}, [&, service](const Answer &answer) {
            answered.insert(service);
            const auto windows = answer.isError() ? std::nullopt : readWindows(answer.reply());
            if (!windows)
                return;
            for (const WindowInfo &window : *windows) {
                if (!windowMatches(window))
                    continue;
                Match &match = matches.emplace_back(Match{service, window, false, std::nullopt});
                const std::uint32_t id = window.id;
                callPublisher(
                    round, service, "Children",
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
        std::vector<std::string> silent;
        for (const std::string &service : services) {
            if (answered.count(service) == 0)
                silent.push_back(service);
        }
        if (!silent.empty()) {
            search.gap = WindowSearch::Gap::PublisherSilent;
            search.cause = "no answer in time from " + joined(silent, ", ");
        }
        return search;
    }

    const auto targetIn = [&](const Match &match) -> std::optional<WindowTarget> {
        if (!match.controls)
            return std::nullopt;
        for (const ControlInfo &control : *match.controls) {
            if (childTextMatches(control.text, childText))
                return WindowTarget{match.service, match.window.id, control.id};
        }
        return std::nullopt;
    };
    // The most recently activated matching window comes first.
    std::vector<const Match *> ordered;
    for (const Match &match : matches)
        ordered.push_back(&match);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Match *a, const Match *b) {
        return a->window.activatedNs > b->window.activatedNs;
    });
    // The caption chose the windows: the first of them is the target window.
    // Of one publisher's windows, the first that offers the control is; or,
    // when none does, one that has not said which it offers may.
    const Match *chosen = ordered.front();
    if (anyWindowWithChild) {
        auto found = std::find_if(ordered.begin(), ordered.end(),
                                  [&](const Match *match) { return targetIn(*match).has_value(); });
        if (found == ordered.end())
            found = std::find_if(ordered.begin(), ordered.end(),
                                 [](const Match *match) { return !match->controlsAnswered; });
        if (found == ordered.end())
            return search;
        chosen = *found;
    }
    search.windowFound = true;
    search.caption = chosen->window.caption;
    if (!chosen->controlsAnswered) {
        search.gap = WindowSearch::Gap::WindowSilent;
        search.cause = chosen->service + " did not list the controls of window " + std::to_string(chosen->window.id)
            + " in time";
        return search;
    }
    search.target = targetIn(*chosen);
    return search;
}

// Connects to the session bus; nothing when the search ends there.
std::optional<SessionBusConnection> connectForSearch(const Deadline &deadline, WindowSearch &search)
{
    SessionBusConnection bus = connectSessionBus(deadline);
    if (bus.state == SessionBusConnection::State::Silent) {
        search.gap = WindowSearch::Gap::BusSilent;
        search.cause = bus.cause;
    }
    if (bus.state != SessionBusConnection::State::Connected)
        return std::nullopt;
    return bus;
}

} // namespace

WindowSearch findWindowTarget(std::string_view caption, std::string_view childText, int timeoutMs)
{
    WindowSearch search;
    const Deadline deadline(timeoutMs);
    const auto bus = connectForSearch(deadline, search);
    if (!bus)
        return search;

    const auto services = listPublishers(bus->bus->get(), deadline);
    if (!services) {
        search.gap = WindowSearch::Gap::BusSilent;
        search.cause = "the session bus did not list its names in time";
        return search;
    }
    return searchPublishers(
        bus->bus->get(), deadline, *services,
        [caption](const WindowInfo &window) { return captionMatches(window.caption, caption); }, childText, false);
}

WindowSearch findWindowTargetOf(std::string_view service, std::string_view childText, int timeoutMs)
{
    WindowSearch search;
    const Deadline deadline(timeoutMs);
    const auto bus = connectForSearch(deadline, search);
    if (!bus)
        return search;
    return searchPublishers(
        bus->bus->get(), deadline, {std::string(service)}, [](const WindowInfo &) { return true; }, childText,
        true);
}

bool isBusName(std::string_view name)
{
    return sd_bus_service_name_is_valid(std::string(name).c_str()) > 0;
}

void setWindowText(const WindowTarget &target, std::string_view text, int timeoutMs)
{
    const Deadline deadline(timeoutMs);
    const SessionBusConnection bus = connectSessionBus(deadline);
    if (bus.state != SessionBusConnection::State::Connected)
        throw DeliveryError(DeliveryError::Kind::ReceiverGone,
                            target.service + ": the session bus cannot be reached: " + bus.cause);
    const std::string utf8(text);
    bool confirmed = false;
    std::string errorName;
    std::string errorMessage;
    CallRound round(bus.bus->get(), deadline);
    const bool sent = callPublisher(
        round, target.service, "SetText",
        [&](sd_bus_message *call) {
            return sd_bus_message_append(call, "uus", uint32_t(target.window), uint32_t(target.control),
                                         utf8.c_str());
        },
        [&](const Answer &answer) {
            confirmed = true;
            if (answer.isError()) {
                errorName = answer.errorName();
                errorMessage = answer.errorMessage();
            }
        });
    if (!sent)
        throw DeliveryError(DeliveryError::Kind::Refused, target.service + ": the text cannot be sent over the bus");
    round.wait();
    if (!confirmed)
        throw DeliveryError(DeliveryError::Kind::NotConfirmed,
                            target.service + " did not confirm within " + std::to_string(timeoutMs) + " ms");
    if (errorName.empty())
        return;
    const std::string cause = target.service + ": " + errorName + ": " + errorMessage;
    // The bus answers for a receiver that left, or was never there.
    const bool gone = errorName == SD_BUS_ERROR_NO_REPLY || errorName == SD_BUS_ERROR_SERVICE_UNKNOWN
        || errorName == "org.freedesktop.DBus.Error.Disconnected";
    throw DeliveryError(gone ? DeliveryError::Kind::ReceiverGone : DeliveryError::Kind::Refused, cause);
}

} // namespace core
