#pragma once

#include "platform/windowtext/WindowTextProtocol.h"

#include <QDBusArgument>
#include <QMetaType>

namespace platform {

QDBusArgument &operator<<(QDBusArgument &argument, const WindowInfo &window);
const QDBusArgument &operator>>(const QDBusArgument &argument, WindowInfo &window);
QDBusArgument &operator<<(QDBusArgument &argument, const ControlInfo &control);
const QDBusArgument &operator>>(const QDBusArgument &argument, ControlInfo &control);

// Registers the types with Qt's D-Bus marshalling; safe to call more than once.
void registerWindowTextTypes();

} // namespace platform

Q_DECLARE_METATYPE(platform::WindowInfo)
Q_DECLARE_METATYPE(platform::ControlInfo)
