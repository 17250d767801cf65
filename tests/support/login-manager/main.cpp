// Stands in for the login manager on a private system bus: owns its name and
// sends its PrepareForSleep signal when told on standard input.
//
// Usage: login-manager BUS-ADDRESS
//   prints "ready" once it owns org.freedesktop.login1; then each line
//   "sleep" sends PrepareForSleep(true), "wake" PrepareForSleep(false), and
//   "sent" is printed when the signal has gone out.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: login-manager BUS-ADDRESS\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("system"));
    if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.freedesktop.login1"))) {
        std::fprintf(stderr, "login-manager: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char line[64] = {};
        const ssize_t size = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (size <= 0) {
            application.quit();
            return;
        }
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << (qstrncmp(line, "sleep", 5) == 0);
        bus.send(signal);
        // A call after it comes back only once the signal has reached the bus.
        bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1"));
        std::printf("sent\n");
        std::fflush(stdout);
    });
    return QCoreApplication::exec();
}
