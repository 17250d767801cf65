#pragma once

#include "core/windowtext/WindowTextProtocol.h"

#include <QList>
#include <QString>

// The window-text protocol as the publisher knows it; it marshals it with Qt
// (WindowTextTypes.h).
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

// Bus names of publishers are this prefix followed by ".p" and the process id.
inline const QString kWindowTextServicePrefix = QString::fromLatin1(core::windowtext::kServicePrefix);
inline const QString kWindowTextObjectPath = QString::fromLatin1(core::windowtext::kObjectPath);

// The bus name this process publishes its windows under.
QString windowTextServiceName();

} // namespace platform
