#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>

namespace platform {

namespace {

const QString kObjectPath = QStringLiteral("/local/Ovzdusak2");
const QString kInterface = QStringLiteral("local.Ovzdusak2.Instance");
constexpr int kAnswerMs = 5000;
// A connection of its own: the one the windows are published on offers
// nothing but the window-text calls.
const QString kConnection = QStringLiteral("single instance");

QDBusConnection instanceBus()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection);
}

} // namespace

// The object is there before the name, so that a copy that finds the name
// can call it at once.
SingleInstance::SingleInstance(const QString &settingsFile, QObject *parent)
      : QObject(parent), m_service(serviceName(settingsFile))
{
    QDBusConnection bus = instanceBus();
    if (!bus.isConnected() || !bus.interface())
        return;
    m_registered = bus.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots);
    const auto reply = bus.interface()->registerService(m_service, QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    m_first = !reply.isValid() || reply.value() == QDBusConnectionInterface::ServiceRegistered;
    if (!m_first && m_registered) {
        bus.unregisterObject(kObjectPath);
        m_registered = false;
    }
}

SingleInstance::~SingleInstance()
{
    QDBusConnection bus = instanceBus();
    if (m_registered) {
        bus.unregisterService(m_service);
        bus.unregisterObject(kObjectPath);
    }
    QDBusConnection::disconnectFromBus(kConnection);
}

// A bus name's elements hold letters, digits and "_" and start with no digit.
QString SingleInstance::serviceName(const QString &settingsFile)
{
    const QByteArray path = QFileInfo(settingsFile).absoluteFilePath().toUtf8();
    return QStringLiteral("local.Ovzdusak2.s")
        + QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(32));
}

bool SingleInstance::bringFirstForward() const
{
    const QDBusMessage call = QDBusMessage::createMethodCall(m_service, kObjectPath, kInterface,
                                                             QStringLiteral("BringForward"));
    return instanceBus().call(call, QDBus::Block, kAnswerMs).type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::BringForward()
{
    emit bringForwardRequested();
}

} // namespace platform
