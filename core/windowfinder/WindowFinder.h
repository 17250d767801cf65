#pragma once

#include "core/Error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The sending side of the window-text protocol: finds a control in a window
// of another program on the session bus and sets its text. Texts are UTF-8.
namespace core {

// A control in a window of another program, as found on the session bus.
struct WindowTarget
{
    std::string service;
    std::uint32_t window = 0;
    std::uint32_t control = 0;
};

struct WindowSearch
{
    // Why the search could not tell whether a matching window exists.
    enum class Gap {
        None,
        // The session bus accepted the connection but did not answer in time.
        BusSilent,
        // No publisher that answered has a matching window, and at least one
        // did not answer in time.
        PublisherSilent,
        // A window matched, but its publisher did not list its controls in time.
        WindowSilent,
    };

    // Some publisher's window caption matched.
    bool windowFound = false;
    // The caption of that window, as it read.
    std::string caption;
    // Set when a window matched and a control in it did.
    std::optional<WindowTarget> target;
    Gap gap = Gap::None;
    // What did not answer, for the technical part of a message.
    std::string cause;
};

// Looks at the windows of every publisher on the session bus, most recently
// activated first; the first whose caption matches is the target window, and
// in it the first offered control whose text matches is the target control.
// The whole search, connecting to the bus included, ends by timeoutMs: all
// publishers are asked at once, and one that has not answered by then is
// passed over. Without a session bus no window is found.
WindowSearch findWindowTarget(std::string_view caption, std::string_view childText, int timeoutMs);

// The same search in the windows of one publisher alone, named by its bus
// name (its unique name such as ":1.42", or the name it owns): its most
// recently activated window that offers a control with the child text is the
// target, whatever its caption. When that publisher is not on the bus, or
// offers no such control, nothing is found.
WindowSearch findWindowTargetOf(std::string_view service, std::string_view childText, int timeoutMs);

// Whether the text can name a publisher on the bus: a unique or a well-known bus name.
bool isBusName(std::string_view name);

// Why a text did not reach its control.
class DeliveryError : public Error
{
public:
    enum class Kind {
        // The receiver answered with an error (an unknown control, a text too long).
        Refused,
        // The receiver did not confirm within the time limit; it may still take the text.
        NotConfirmed,
        // The receiver left the bus before it confirmed.
        ReceiverGone,
    };
    DeliveryError(Kind kind, const std::string &cause) : Error(cause), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Sets the control's text and returns once its owner has handled the change.
// Raises DeliveryError when that is not confirmed within timeoutMs.
void setWindowText(const WindowTarget &target, std::string_view text, int timeoutMs);

} // namespace core
