#include "platform/windowtext/WindowTextTypes.h"

#include <QDBusMetaType>

namespace platform {

QDBusArgument &operator<<(QDBusArgument &argument, const WindowInfo &window)
{
    argument.beginStructure();
    argument << window.id << window.caption << window.activatedNs;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, WindowInfo &window)
{
    argument.beginStructure();
    argument >> window.id >> window.caption >> window.activatedNs;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const ControlInfo &control)
{
    argument.beginStructure();
    argument << control.id << control.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ControlInfo &control)
{
    argument.beginStructure();
    argument >> control.id >> control.text;
    argument.endStructure();
    return argument;
}

void registerWindowTextTypes()
{
    qDBusRegisterMetaType<WindowInfo>();
    qDBusRegisterMetaType<ControlInfo>();
    qDBusRegisterMetaType<WindowInfoList>();
    qDBusRegisterMetaType<ControlInfoList>();
}

} // namespace platform
