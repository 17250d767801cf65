#pragma once

#include <QString>

namespace platform {

// A notification on the desktop (org.freedesktop.Notifications on the session
// bus), from the program named appName. Sent without waiting: a desktop
// without a notification service shows nothing, and the program goes on.
void notifyDesktop(const QString &appName, const QString &iconName, const QString &summary, const QString &body);

} // namespace platform
