#include "tests/support/TrayHost.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QtEndian>

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");

// A connection of its own, and calls that keep the event loop running: the
// item may live in this very process, as a host's peer.
QDBusMessage callAsHost(const QDBusMessage &call)
{
    static QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tray host"));
    return bus.call(call, QDBus::BlockWithGui, 5000);
}

QVariant property(const QString &service, const QString &path, const QString &interface, const QString &name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << interface << name;
    const QDBusMessage reply = callAsHost(get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// a(iiay): pictures in ARGB32, network byte order.
QImage largestPixmap(const QDBusArgument &pixmaps)
{
    QImage largest;
    pixmaps.beginArray();
    while (!pixmaps.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray bytes;
        pixmaps.beginStructure();
        pixmaps >> width >> height >> bytes;
        pixmaps.endStructure();
        if (width <= largest.width() || bytes.size() != qsizetype(width) * height * 4)
            continue;
        QImage image(width, height, QImage::Format_ARGB32);
        const auto *pixels = reinterpret_cast<const quint32 *>(bytes.constData());
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = qFromBigEndian(pixels[y * width + x]);
        }
        largest = image;
    }
    pixmaps.endArray();
    return largest;
}

} // namespace

TrayHost::TrayHost()
{
    m_process.start(QStringLiteral(TEST_BIN_DIR "/tray-host"), {});
    m_ready = m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "ready";
}

TrayHost::~TrayHost()
{
    m_process.terminate();
    m_process.waitForFinished(5000);
}

QStringList TrayHost::items() const
{
    return property(kWatcher, QStringLiteral("/StatusNotifierWatcher"), kWatcher,
                    QStringLiteral("RegisteredStatusNotifierItems"))
        .toStringList();
}

QString TrayHost::itemOf(qint64 pid) const
{
    for (const QString &item : items()) {
        const QString bus = QStringLiteral("org.freedesktop.DBus");
        QDBusMessage owner = QDBusMessage::createMethodCall(bus, QStringLiteral("/org/freedesktop/DBus"), bus,
                                                            QStringLiteral("GetConnectionUnixProcessID"));
        owner << item.section(u'/', 0, 0);
        const QDBusMessage reply = callAsHost(owner);
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toLongLong() == pid)
            return item;
    }
    return {};
}

QString TrayHost::title(const QString &item) const
{
    return property(item, kItemPath, kItemInterface, QStringLiteral("Title")).toString();
}

QString TrayHost::toolTip(const QString &item) const
{
    const QVariant value = property(item, kItemPath, kItemInterface, QStringLiteral("ToolTip"));
    if (!value.canConvert<QDBusArgument>())
        return {};
    const auto tip = value.value<QDBusArgument>();
    QString iconName;
    QString title;
    QString text;
    tip.beginStructure();
    tip >> iconName;
    tip.beginArray();
    while (!tip.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray bytes;
        tip.beginStructure();
        tip >> width >> height >> bytes;
        tip.endStructure();
    }
    tip.endArray();
    tip >> title >> text;
    tip.endStructure();
    return text.isEmpty() ? title : title + u'\n' + text;
}

QImage TrayHost::icon(const QString &item) const
{
    const QVariant value = property(item, kItemPath, kItemInterface, QStringLiteral("IconPixmap"));
    return value.canConvert<QDBusArgument>() ? largestPixmap(value.value<QDBusArgument>()) : QImage();
}

bool TrayHost::activate(const QString &item) const
{
    QDBusMessage click = QDBusMessage::createMethodCall(item, kItemPath, kItemInterface, QStringLiteral("Activate"));
    click << 0 << 0;
    return callAsHost(click).type() == QDBusMessage::ReplyMessage;
}
