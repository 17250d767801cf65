// A tray host as desktops that speak StatusNotifierItem run one: it owns the
// watcher's name on the session bus, says a host is there, and keeps the list
// of registered items. Tray programs then show their icons through it; tests
// read an item's properties and call its methods as a host does.
//
// Usage: tray-host    (runs until it is stopped; prints "ready" once it owns the name)
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <cstdio>

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

class Watcher : public QObject
{
    Q_OBJECT
public:
    QStringList items;
};

class WatcherAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    explicit WatcherAdaptor(Watcher *watcher) : QDBusAbstractAdaptor(watcher), m_watcher(watcher)
    {
        m_gone.setConnection(QDBusConnection::sessionBus());
        m_gone.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        connect(&m_gone, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString &service) {
            m_watcher->items.removeAll(service);
            m_gone.removeWatchedService(service);
            emit StatusNotifierItemUnregistered(service);
        });
    }

    QStringList registeredItems() const { return m_watcher->items; }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public Q_SLOTS:
    // An item names its bus service, or only its object path on the caller's
    // own connection.
    void RegisterStatusNotifierItem(const QString &serviceOrPath, const QDBusMessage &message)
    {
        const QString item = serviceOrPath.startsWith(u'/') ? message.service() + serviceOrPath : serviceOrPath;
        if (m_watcher->items.contains(item))
            return;
        m_watcher->items.append(item);
        m_gone.addWatchedService(serviceOrPath.startsWith(u'/') ? message.service() : serviceOrPath);
        std::printf("registered %s\n", qPrintable(item));
        std::fflush(stdout);
        emit StatusNotifierItemRegistered(item);
    }
    void RegisterStatusNotifierHost(const QString &) {}

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString &item);
    void StatusNotifierItemUnregistered(const QString &item);
    void StatusNotifierHostRegistered();

private:
    Watcher *m_watcher;
    QDBusServiceWatcher m_gone;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher;
    new WatcherAdaptor(&watcher);
    if (!bus.isConnected() || !bus.registerObject(kWatcherPath, &watcher) || !bus.registerService(kWatcherService)) {
        std::fprintf(stderr, "tray-host: cannot own %s\n", qPrintable(kWatcherService));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "main.moc"
