#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

namespace platform {

// A published top-level window: its id, caption, and when it was last
// activated (CLOCK_MONOTONIC nanoseconds, comparable between processes).
struct WindowInfo
{
    quint32 id = 0;
    QString caption;
    qint64 activatedNs = 0;
};

// A control a window offers for delivery.
struct ControlInfo
{
    quint32 id = 0;
    QString text;
};

using WindowInfoList = QList<WindowInfo>;
using ControlInfoList = QList<ControlInfo>;

QDBusArgument &operator<<(QDBusArgument &argument, const WindowInfo &window);
const QDBusArgument &operator>>(const QDBusArgument &argument, WindowInfo &window);
QDBusArgument &operator<<(QDBusArgument &argument, const ControlInfo &control);
const QDBusArgument &operator>>(const QDBusArgument &argument, ControlInfo &control);

// Registers the types with Qt's D-Bus marshalling; safe to call more than once.
void registerWindowTextTypes();

// Bus names of publishers are this prefix followed by ".p" and the process id.
inline const QString kWindowTextServicePrefix = QStringLiteral("local.WindowText");
inline const QString kWindowTextObjectPath = QStringLiteral("/local/WindowText");
inline const QString kWindowTextInterface = QStringLiteral("local.WindowText.Publisher");

} // namespace platform

Q_DECLARE_METATYPE(platform::WindowInfo)
Q_DECLARE_METATYPE(platform::ControlInfo)
