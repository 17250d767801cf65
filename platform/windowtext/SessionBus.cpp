#include "platform/windowtext/SessionBus.h"

#include <QHash>
#include <systemd/sd-bus.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// One entry of a bus address, as "unix:path=/run/user/1000/bus,guid=…".
struct Endpoint
{
    QByteArray transport;
    QHash<QByteArray, QByteArray> keys;
};

Endpoint parseEndpoint(const QByteArray &entry)
{
    Endpoint endpoint;
    const qsizetype colon = entry.indexOf(':');
    endpoint.transport = entry.left(colon);
    for (const QByteArray &pair : entry.mid(colon + 1).split(',')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals > 0)
            endpoint.keys.insert(pair.left(equals), QByteArray::fromPercentEncoding(pair.mid(equals + 1)));
    }
    return endpoint;
}

class Socket
{
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

enum class Probe { Answered, Refused, Silent, Unknown };

bool waitFor(int fd, short events, QDeadlineTimer deadline)
{
    pollfd watched{fd, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&watched, 1, int(qMax<qint64>(0, deadline.remainingTime())));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// Connects without blocking beyond the deadline.
Probe connectTo(int fd, const sockaddr *address, socklen_t length, QDeadlineTimer deadline, QString *cause)
{
    if (::connect(fd, address, length) == 0)
        return Probe::Answered;
    if (errno != EINPROGRESS && errno != EAGAIN) {
        *cause = QString::fromLocal8Bit(std::strerror(errno));
        return Probe::Refused;
    }
    if (!waitFor(fd, POLLOUT, deadline)) {
        *cause = QStringLiteral("connecting timed out");
        return Probe::Silent;
    }
    int error = 0;
    socklen_t size = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
    if (error != 0) {
        *cause = QString::fromLocal8Bit(std::strerror(error));
        return Probe::Refused;
    }
    return Probe::Answered;
}

int openSocket(const Endpoint &endpoint, QDeadlineTimer deadline, Probe *probe, QString *cause)
{
    if (endpoint.transport == "unix") {
        const bool abstract = endpoint.keys.contains("abstract");
        const QByteArray path = endpoint.keys.value(abstract ? "abstract" : "path");
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const qsizetype offset = abstract ? 1 : 0;
        if (path.isEmpty() || path.size() + offset >= qsizetype(sizeof address.sun_path)) {
            *probe = Probe::Unknown;
            return -1;
        }
        std::memcpy(address.sun_path + offset, path.constData(), size_t(path.size()));
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        *probe =
            fd < 0 ? Probe::Unknown : connectTo(fd, reinterpret_cast<sockaddr *>(&address), length, deadline, cause);
        return fd;
    }
    if (endpoint.transport == "tcp") {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo *found = nullptr;
        if (::getaddrinfo(endpoint.keys.value("host", "localhost").constData(), endpoint.keys.value("port").constData(),
                          &hints, &found)
            != 0) {
            *probe = Probe::Unknown;
            return -1;
        }
        const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        *probe = fd < 0 ? Probe::Unknown : connectTo(fd, found->ai_addr, found->ai_addrlen, deadline, cause);
        ::freeaddrinfo(found);
        return fd;
    }
    *probe = Probe::Unknown;
    return -1;
}

// A bus answers the first line of its authentication at once; whether it
// accepts us does not matter here, only that it speaks.
Probe probeEndpoint(const Endpoint &endpoint, QDeadlineTimer deadline, QString *cause)
{
    Probe probe = Probe::Unknown;
    const Socket socket(openSocket(endpoint, deadline, &probe, cause));
    if (probe != Probe::Answered)
        return probe;
    const QByteArray greeting =
        QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(::getuid()).toHex() + "\r\n";
    if (::send(socket.fd(), greeting.constData(), size_t(greeting.size()), MSG_NOSIGNAL) != greeting.size()) {
        *cause = QString::fromLocal8Bit(std::strerror(errno));
        return Probe::Refused;
    }
    if (!waitFor(socket.fd(), POLLIN, deadline)) {
        *cause = QStringLiteral("the bus accepted the connection but did not answer");
        return Probe::Silent;
    }
    char answer[64];
    if (::recv(socket.fd(), answer, sizeof answer, 0) <= 0) {
        *cause = QStringLiteral("the bus closed the connection");
        return Probe::Refused;
    }
    return Probe::Answered;
}

// The address D-Bus clients use: the variable, else the user's bus socket.
QByteArray sessionBusAddress()
{
    const QByteArray named = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!named.isEmpty())
        return named;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info{};
    const QByteArray socket = runtime + "/bus";
    if (runtime.isEmpty() || ::stat(socket.constData(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return {};
    return "unix:path=" + socket.toPercentEncoding("/");
}

} // namespace

BusHandle::BusHandle(sd_bus *bus) : m_bus(bus) { }

BusHandle::~BusHandle()
{
    sd_bus_flush_close_unref(m_bus);
}

SessionBusConnection connectSessionBus(QDeadlineTimer deadline)
{
    // One connection for the whole process, as D-Bus clients keep it; a new
    // one only when the bus is named anew.
    static QByteArray connectedAddress;
    static std::shared_ptr<BusHandle> connected;

    SessionBusConnection result;
    const QByteArray address = sessionBusAddress();
    if (address.isEmpty()) {
        result.cause = QStringLiteral("no session bus is named (DBUS_SESSION_BUS_ADDRESS)");
        return result;
    }
    if (connected && address == connectedAddress && sd_bus_is_open(connected->get()) > 0) {
        result.state = SessionBusConnection::State::Connected;
        result.bus = connected;
        return result;
    }
    // Clients take the first entry that connects; so does the probe. An entry
    // it cannot probe is left to sd-bus.
    bool answered = false;
    for (const QByteArray &entry : address.split(';')) {
        if (entry.isEmpty())
            continue;
        const Probe probe = probeEndpoint(parseEndpoint(entry), deadline, &result.cause);
        if (probe == Probe::Refused)
            continue;
        if (probe == Probe::Silent) {
            result.state = SessionBusConnection::State::Silent;
            return result;
        }
        answered = true;
        break;
    }
    if (!answered)
        return result;

    // sd-bus then uses this very address; it connects without blocking, and
    // every call made on it waits no longer than its caller's deadline.
    sd_bus *bus = nullptr;
    int error = sd_bus_new(&bus);
    if (error >= 0)
        error = sd_bus_set_address(bus, address.constData());
    if (error >= 0)
        error = sd_bus_set_bus_client(bus, 1);
    if (error >= 0)
        error = sd_bus_start(bus);
    if (error < 0) {
        sd_bus_unref(bus);
        result.cause = QStringLiteral("cannot connect to the session bus: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(-error)));
        return result;
    }
    connected = std::make_shared<BusHandle>(bus);
    connectedAddress = address;
    result.state = SessionBusConnection::State::Connected;
    result.bus = connected;
    result.cause.clear();
    return result;
}

} // namespace platform
