#pragma once

#include <QList>
#include <QObject>
#include <QString>

// Stands in for the desktop's notification service (org.freedesktop.Notifications)
// on the session bus, on a connection of its own, while it lives; it keeps
// what it is asked to show. Give the test a bus of its own: the name is the
// desktop's.
class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notification
    {
        QString appName;
        QString iconName;
        QString summary;
        QString body;
        // The hint "urgency" (0 low, 1 normal, 2 critical); -1 without one.
        int urgency = -1;
    };

    NotificationServer();
    ~NotificationServer() override;

    bool isRunning() const { return m_running; }
    const QList<Notification> &notifications() const { return m_notifications; }
    // "summary|body" of each, in the order they came.
    QStringList shown() const;

public Q_SLOTS:
    Q_SCRIPTABLE uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                             const QString &body, const QStringList &actions, const QVariantMap &hints,
                             int expireTimeout);
    Q_SCRIPTABLE QStringList GetCapabilities();
    Q_SCRIPTABLE void CloseNotification(uint id);
    Q_SCRIPTABLE QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);

private:
    QString m_connectionName;
    bool m_running = false;
    QList<Notification> m_notifications;
};
