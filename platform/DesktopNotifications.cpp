#include "platform/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

namespace platform {

void notifyDesktop(const QString &appName, const QString &iconName, const QString &summary, const QString &body,
                   NotificationUrgency urgency)
{
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Its body is plain text: servers that read markup would take a station's name for it.
    const QString plainBody = body.toHtmlEscaped();
    // The urgency goes as a byte, as the protocol has it.
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(uchar(urgency))}};
    // No replaced notification, no actions, the server's own time-out.
    notify << appName << quint32(0) << iconName << summary << plainBody << QStringList() << hints << qint32(-1);
    QDBusConnection::sessionBus().asyncCall(notify);
}

} // namespace platform
