#pragma once

#include <QString>

namespace platform {

// The text the standard error box shows for an error message (core::errorBoxText):
// the message with a full stop added when it has none.
QString errorBoxText(const QString &message);

} // namespace platform
