#include "tests/support/NotificationServer.h"

#include <QDBusConnection>
#include <QStringList>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

NotificationServer::NotificationServer() : m_connectionName(QStringLiteral("notification server"))
{
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
    m_running = bus.isConnected() && bus.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots)
        && bus.registerService(kService);
}

NotificationServer::~NotificationServer()
{
    QDBusConnection bus(m_connectionName);
    bus.unregisterService(kService);
    bus.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(m_connectionName);
}

QStringList NotificationServer::shown() const
{
    QStringList result;
    for (const Notification &notification : m_notifications)
        result.append(notification.summary + u'|' + notification.body);
    return result;
}

uint NotificationServer::Notify(const QString &appName, uint, const QString &appIcon, const QString &summary,
                                const QString &body, const QStringList &, const QVariantMap &hints, int)
{
    const QVariant urgency = hints.value(QStringLiteral("urgency"));
    // Only a byte is an urgency, as the protocol has it.
    const int level = urgency.metaType() == QMetaType::fromType<uchar>() ? urgency.value<uchar>() : -1;
    m_notifications.append({appName, appIcon, summary, body, level});
    return uint(m_notifications.size());
}

QStringList NotificationServer::GetCapabilities()
{
    return {QStringLiteral("body")};
}

void NotificationServer::CloseNotification(uint) { }

QString NotificationServer::GetServerInformation(QString &vendor, QString &version, QString &specVersion)
{
    vendor = QStringLiteral("test");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("notification stand-in");
}
