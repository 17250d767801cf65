#include "core/windowfinder/SessionBus.h"

#include "core/files/FileDescriptor.h"
#include "core/text/Unicode.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <systemd/sd-bus.h>
#include <unistd.h>
#include <vector>

namespace core {

namespace {

std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string fromPercentEncoding(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            decoded += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Every byte but letters, digits, "-._~" and "/" as %XX.
std::string toPercentEncoding(std::string_view text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0xF];
        }
    }
    return encoded;
}

// One entry of a bus address, as "unix:path=/run/user/1000/bus,guid=…".
struct Endpoint
{
    std::string transport;
    std::map<std::string, std::string> keys;

    std::string key(const std::string &name, const std::string &fallback = {}) const
    {
        const auto found = keys.find(name);
        return found == keys.end() ? fallback : found->second;
    }
};

Endpoint parseEndpoint(std::string_view entry)
{
    Endpoint endpoint;
    const std::size_t colon = entry.find(':');
    endpoint.transport = std::string(entry.substr(0, colon));
    const std::string_view rest = colon == std::string_view::npos ? std::string_view() : entry.substr(colon + 1);
    for (const std::string &pair : split(rest, ',')) {
        const std::size_t equals = pair.find('=');
        if (equals != std::string::npos && equals > 0)
            endpoint.keys.insert_or_assign(pair.substr(0, equals), fromPercentEncoding(pair.substr(equals + 1)));
    }
    return endpoint;
}

enum class Probe { Answered, Refused, Silent, Unknown };

std::string systemReason(int code)
{
    return unicode::readUtf8(std::strerror(code));
}

bool waitFor(int fd, short events, const Deadline &deadline)
{
    pollfd watched{fd, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&watched, 1, int(deadline.remainingMs()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// Connects without blocking beyond the deadline.
Probe connectTo(int fd, const sockaddr *address, socklen_t length, const Deadline &deadline, std::string *cause)
{
    if (::connect(fd, address, length) == 0)
        return Probe::Answered;
    if (errno != EINPROGRESS && errno != EAGAIN) {
        *cause = systemReason(errno);
        return Probe::Refused;
    }
    if (!waitFor(fd, POLLOUT, deadline)) {
        *cause = "connecting timed out";
        return Probe::Silent;
    }
    int error = 0;
    socklen_t size = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
    if (error != 0) {
        *cause = systemReason(error);
        return Probe::Refused;
    }
    return Probe::Answered;
}

int openSocket(const Endpoint &endpoint, const Deadline &deadline, Probe *probe, std::string *cause)
{
    if (endpoint.transport == "unix") {
        const bool abstract = endpoint.keys.count("abstract") > 0;
        const std::string path = endpoint.key(abstract ? "abstract" : "path");
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        if (path.empty() || path.size() + offset >= sizeof address.sun_path) {
            *probe = Probe::Unknown;
            return -1;
        }
        std::memcpy(address.sun_path + offset, path.data(), path.size());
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
        if (::getaddrinfo(endpoint.key("host", "localhost").c_str(), endpoint.key("port").c_str(), &hints, &found)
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

std::string hexOf(std::string_view text)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : text) {
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 0xF];
    }
    return hex;
}

// A bus answers the first line of its authentication at once; whether it
// accepts us does not matter here, only that it speaks.
Probe probeEndpoint(const Endpoint &endpoint, const Deadline &deadline, std::string *cause)
{
    Probe probe = Probe::Unknown;
    const FileDescriptor socket(openSocket(endpoint, deadline, &probe, cause));
    if (probe != Probe::Answered)
        return probe;
    const std::string greeting = std::string(1, '\0') + "AUTH EXTERNAL " + hexOf(std::to_string(::getuid())) + "\r\n";
    if (::send(socket.get(), greeting.data(), greeting.size(), MSG_NOSIGNAL) != ssize_t(greeting.size())) {
        *cause = systemReason(errno);
        return Probe::Refused;
    }
    if (!waitFor(socket.get(), POLLIN, deadline)) {
        *cause = "the bus accepted the connection but did not answer";
        return Probe::Silent;
    }
    char answer[64];
    if (::recv(socket.get(), answer, sizeof answer, 0) <= 0) {
        *cause = "the bus closed the connection";
        return Probe::Refused;
    }
    return Probe::Answered;
}

// The address D-Bus clients use: the variable, else the user's bus socket.
std::string sessionBusAddress()
{
    const char *named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (named && *named)
        return named;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return {};
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info{};
    if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return {};
    return "unix:path=" + toPercentEncoding(socket);
}

} // namespace

BusHandle::BusHandle(sd_bus *bus) : m_bus(bus) {}

BusHandle::~BusHandle()
{
    sd_bus_flush_close_unref(m_bus);
}

SessionBusConnection connectSessionBus(const Deadline &deadline)
{
    // One connection for the whole process, as D-Bus clients keep it; a new
    // one only when the bus is named anew.
    static std::string connectedAddress;
    static std::shared_ptr<BusHandle> connected;

    SessionBusConnection result;
    const std::string address = sessionBusAddress();
    if (address.empty()) {
        result.cause = "no session bus is named (DBUS_SESSION_BUS_ADDRESS)";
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
    for (const std::string &entry : split(address, ';')) {
        if (entry.empty())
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
        error = sd_bus_set_address(bus, address.c_str());
    if (error >= 0)
        error = sd_bus_set_bus_client(bus, 1);
    if (error >= 0)
        error = sd_bus_start(bus);
    if (error < 0) {
        sd_bus_unref(bus);
        result.cause = "cannot connect to the session bus: " + systemReason(-error);
        return result;
    }
    connected = std::make_shared<BusHandle>(bus);
    connectedAddress = address;
    result.state = SessionBusConnection::State::Connected;
    result.bus = connected;
    result.cause.clear();
    return result;
}

} // namespace core
