#pragma once

#include <QString>

namespace platform {

// Puts text on the desktop clipboard so that it stays pasteable after this
// process ends (a background owner keeps serving it). Raises Error on failure.
void copyToClipboard(const QString &text);

} // namespace platform
