#pragma once

#include <QString>
#include <optional>

namespace platform {

// A control in a window of another program, as found on the session bus.
struct WindowTarget
{
    QString service;
    quint32 window = 0;
    quint32 control = 0;
};

struct WindowSearch
{
    // No publisher window's caption matched.
    bool windowFound = false;
    // Set when a window matched and a child in it did.
    std::optional<WindowTarget> target;
};

// Looks at the windows of every publisher on the session bus, most recently
// activated first; the first whose caption matches is the target window, and
// in it the first child whose text matches is the target control. Without a
// session bus no window is found.
WindowSearch findWindowTarget(const QString &caption, const QString &childText);

// Sets the control's text and returns once its owner has handled the change.
// Raises Error when the call fails.
void setWindowText(const WindowTarget &target, const QString &text);

} // namespace platform
