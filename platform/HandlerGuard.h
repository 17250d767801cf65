#pragma once

#include "platform/ErrorText.h"

#include <QString>
#include <functional>
#include <utility>

namespace platform {

// Runs one event handler. An error escaping it ends that handler only and is
// shown in the standard error box (stop icon, application title, the message
// with a full stop added when it has none). Returns false when it failed.
bool runGuarded(const std::function<void()> &handler);

// Runs a handler where no one is there to answer a box (the session is
// ending): an error that escapes it is written to standard error, "<title>:
// <message>", instead. Returns false when it failed.
bool runUnattended(const std::function<void()> &handler);

// Wraps a handler for connect(): the result takes no arguments and runs through runGuarded.
template <typename Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)]() mutable { runGuarded(handler); };
}

// The title of the standard error box; the application's name until set.
void setApplicationTitle(const QString &title);
QString applicationTitle();

void showErrorBox(const QString &message);

} // namespace platform
