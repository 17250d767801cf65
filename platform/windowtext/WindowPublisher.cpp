#include "platform/windowtext/WindowPublisher.h"

#include "platform/windowtext/PublisherEndpoint.h"
#include "platform/windowtext/WindowTextProtocol.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QEvent>
#include <QLineEdit>
#include <ctime>

namespace platform {

namespace {

// Monotonic time, comparable between the processes of one machine.
qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

WindowPublisher::WindowPublisher(QObject *parent) : QObject(parent)
{
    registerWindowTextTypes();
    m_endpoint = new PublisherEndpoint(
        m_directory,
        [this](const QDBusConnection &bus, const QDBusMessage &call, uint window, uint control, const QString &text) {
            QMetaObject::invokeMethod(
                this, [=, this] { applyText(bus, call, window, control, text); }, Qt::QueuedConnection);
        });
    m_busThread.setObjectName(QStringLiteral("WindowPublisher"));
    m_endpoint->moveToThread(&m_busThread);
    // Deleted in its own thread, whose signals alone the bus relays.
    connect(&m_busThread, &QThread::finished, m_endpoint, &QObject::deleteLater);
    m_busThread.start();
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_published = bus.isConnected()
        && bus.registerObject(kWindowTextObjectPath, m_endpoint, QDBusConnection::ExportAdaptors)
        && bus.registerService(serviceName());
}

WindowPublisher::~WindowPublisher()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (m_published)
        bus.unregisterService(serviceName());
    bus.unregisterObject(kWindowTextObjectPath);
    m_busThread.quit();
    m_busThread.wait();
}

QString WindowPublisher::serviceName() const
{
    return windowTextServiceName();
}

QString windowTextServiceName()
{
    return kWindowTextServicePrefix + QStringLiteral(".p") + QString::number(QCoreApplication::applicationPid());
}

// A window counts as activated when it is published, as a new window comes up on top.
void WindowPublisher::addWindow(QWidget *window, const QList<QLineEdit *> &offered)
{
    const quint32 windowId = m_nextId++;
    Published published{window, {}};
    WindowDirectory::Entry entry{window->windowTitle(), monotonicNs(), {}};
    for (QLineEdit *edit : offered) {
        const quint32 controlId = m_nextId++;
        published.edits.insert(controlId, edit);
        entry.controls.append({controlId, edit->text()});
        connect(edit, &QLineEdit::textChanged, this, [this, windowId, controlId](const QString &text) {
            if (m_applying == 0)
                m_directory.setControlText(windowId, controlId, text);
        });
    }
    m_windows.insert(windowId, published);
    m_directory.setWindow(windowId, entry);
    connect(window, &QWidget::windowTitleChanged, this,
            [this, windowId](const QString &caption) { m_directory.setCaption(windowId, caption); });
    connect(window, &QObject::destroyed, this, [this, windowId] {
        m_directory.removeWindow(windowId);
        m_windows.remove(windowId);
    });
    window->installEventFilter(this);
}

bool WindowPublisher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it) {
            if (it->window == watched)
                m_directory.setActivated(it.key(), monotonicNs());
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowPublisher::applyText(const QDBusConnection &bus, const QDBusMessage &call, quint32 window, quint32 control,
                                const QString &text)
{
    const auto published = m_windows.constFind(window);
    QLineEdit *edit = published == m_windows.cend() ? nullptr : published->edits.value(control).data();
    if (!edit) {
        bus.send(call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                       QStringLiteral("Window %1 offers no control %2").arg(window).arg(control)));
        return;
    }
    ++m_applying;
    edit->setText(text);
    --m_applying;
    // What the edit holds once its handler is done: "Pocasi" again, ready for the next.
    m_directory.setControlText(window, control, edit->text());
    bus.send(call.createReply());
}

} // namespace platform
