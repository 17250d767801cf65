#pragma once

#include <QString>

namespace platform {

// How much a notification matters; servers that honour the hint keep a
// critical one on screen until the user closes it.
enum class NotificationUrgency { Low = 0, Normal = 1, Critical = 2 };

// A notification on the desktop (org.freedesktop.Notifications on the session
// bus), from the program named appName. Sent without waiting: a desktop
// without a notification service shows nothing, and the program goes on.
void notifyDesktop(const QString &appName, const QString &iconName, const QString &summary, const QString &body,
                   NotificationUrgency urgency = NotificationUrgency::Normal);

} // namespace platform
