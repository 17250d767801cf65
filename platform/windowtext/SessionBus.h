#pragma once

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QString>

namespace platform {

struct SessionBusConnection
{
    enum class State {
        Connected,
        // No session bus is named, or nothing listens where it is named: no
        // program can be waiting for a delivery.
        Absent,
        // Something accepts connections there but does not answer in time.
        Silent,
    };
    State state = State::Absent;
    QDBusConnection connection{QString()};
    // What went wrong, for the technical part of a message.
    QString cause;
};

// Connects to the user's session bus within the deadline. Qt's own connect
// can block without end on a socket that accepts and never answers, so the
// bus is first asked for its greeting here, with the deadline; Qt connects
// only to a bus that answered. Without DBUS_SESSION_BUS_ADDRESS the bus at
// $XDG_RUNTIME_DIR/bus counts, as for every D-Bus client.
SessionBusConnection connectSessionBus(QDeadlineTimer deadline);

} // namespace platform
