#pragma once

#include "core/Deadline.h"

#include <memory>
#include <string>

struct sd_bus;

namespace core {

// A connection to a bus; flushed and closed with its last owner.
class BusHandle
{
public:
    explicit BusHandle(sd_bus *bus);
    ~BusHandle();
    BusHandle(const BusHandle &) = delete;
    BusHandle &operator=(const BusHandle &) = delete;

    sd_bus *get() const { return m_bus; }

private:
    sd_bus *m_bus;
};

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
    // Set when connected: the process's connection to the session bus.
    std::shared_ptr<BusHandle> bus;
    // What went wrong, for the technical part of a message.
    std::string cause;
};

// Connects to the user's session bus within the deadline, or hands out the
// connection made before to the same bus. A connect can wait without end on
// a socket that accepts and never answers, so the bus is first asked for its
// greeting here, with the deadline; the connection is made only to a bus
// that answered. Without DBUS_SESSION_BUS_ADDRESS the bus at
// $XDG_RUNTIME_DIR/bus counts, as for every D-Bus client.
SessionBusConnection connectSessionBus(const Deadline &deadline);

} // namespace core
