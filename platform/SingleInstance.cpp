#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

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

bool sameFile(const QString &a, const QString &b)
{
    struct stat first = {}, second = {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A copy of the program elsewhere with the same settings file (installed
// twice under one home) is the same program too.
bool sameContents(const QString &a, const QString &b)
{
    QFile first(a), second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kChunk = 1 << 20;
    while (!first.atEnd()) {
        if (first.read(kChunk) != second.read(kChunk))
            return false;
    }
    return true;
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

qint64 SingleInstance::ownerProcess() const
{
    QDBusConnection bus = instanceBus();
    if (!bus.isConnected() || !bus.interface())
        return 0;
    const auto pid = bus.interface()->servicePid(m_service);
    return pid.isValid() ? qint64(pid.value()) : 0;
}

bool SingleInstance::isHeldByThisProgram() const
{
    const qint64 owner = ownerProcess();
    if (owner <= 0)
        return false;
    const QString ownerExecutable = QStringLiteral("/proc/%1/exe").arg(owner);
    const QString ownExecutable = QStringLiteral("/proc/self/exe");
    return sameFile(ownerExecutable, ownExecutable) || sameContents(ownerExecutable, ownExecutable);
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
