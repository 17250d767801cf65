#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The web engine's sandbox refuses to run for the superuser, and then ends the
// whole process, unless it is told to go without (QTWEBENGINE_DISABLE_SANDBOX
// set, or --no-sandbox among QTWEBENGINE_CHROMIUM_FLAGS). What stops the
// engine from starting, as a Czech sentence for the user; nothing when it can start.
std::optional<QString> webEngineRefusal(bool superuser, bool sandboxDisabled, const QByteArray &chromiumFlags);
// The same for this process and its environment.
std::optional<QString> webEngineRefusal();

} // namespace platform
