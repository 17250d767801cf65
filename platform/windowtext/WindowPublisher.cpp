#include "platform/windowtext/WindowPublisher.h"

#include "PublisherAdaptor.h"
#include "platform/windowtext/WindowMatching.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QGroupBox>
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

bool holdsText(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractButton *>(widget)
        || qobject_cast<const QGroupBox *>(widget) || qobject_cast<const QComboBox *>(widget);
}

QString textOf(const QWidget *widget)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    if (const auto *list = qobject_cast<const QComboBox *>(widget))
        return list->currentText();
    return {};
}

void setTextOf(QWidget *widget, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        group->setTitle(text);
    else if (auto *list = qobject_cast<QComboBox *>(widget))
        list->setCurrentText(text);
}

} // namespace

WindowPublisher::WindowPublisher(QObject *parent) : QObject(parent)
{
    registerWindowTextTypes();
    new PublisherAdaptor(this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_published = bus.isConnected() && bus.registerObject(kWindowTextObjectPath, this, QDBusConnection::ExportAdaptors)
        && bus.registerService(serviceName());
}

WindowPublisher::~WindowPublisher()
{
    if (!m_published)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(serviceName());
    bus.unregisterObject(kWindowTextObjectPath);
}

QString WindowPublisher::serviceName() const
{
    return kWindowTextServicePrefix + QStringLiteral(".p") + QString::number(QCoreApplication::applicationPid());
}

// A window counts as activated when it is published, as a new window comes up on top.
void WindowPublisher::addWindow(QWidget *window)
{
    m_windows.insert(m_nextId++, {window, monotonicNs()});
    window->installEventFilter(this);
}

bool WindowPublisher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        for (Published &published : m_windows) {
            if (published.window == watched)
                published.activatedNs = monotonicNs();
        }
    }
    return QObject::eventFilter(watched, event);
}

WindowInfoList WindowPublisher::Windows()
{
    WindowInfoList windows;
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it) {
        if (it->window)
            windows.append({it.key(), it->window->windowTitle().left(kWindowTextReadLimit), it->activatedNs});
    }
    return windows;
}

ControlInfoList WindowPublisher::Children(uint window)
{
    QWidget *published = windowById(window);
    if (!published) {
        replyError(QStringLiteral("No window %1").arg(window));
        return {};
    }
    ControlInfoList controls;
    for (QWidget *control : textControls(published))
        controls.append({controlId(control), textOf(control).left(kWindowTextReadLimit)});
    return controls;
}

void WindowPublisher::SetText(uint window, uint control, const QString &text)
{
    QWidget *published = windowById(window);
    if (!published) {
        replyError(QStringLiteral("No window %1").arg(window));
        return;
    }
    for (QWidget *candidate : textControls(published)) {
        if (m_controlIds.value(candidate) == control) {
            setTextOf(candidate, text);
            return;
        }
    }
    replyError(QStringLiteral("No control %1 in window %2").arg(control).arg(window));
}

// Depth first, in creation order, like a walk over child windows.
QList<QWidget *> WindowPublisher::textControls(QWidget *window) const
{
    QList<QWidget *> controls;
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (holdsText(child) && child->window() == window)
            controls.append(child);
    }
    return controls;
}

uint WindowPublisher::controlId(QWidget *control)
{
    auto it = m_controlIds.find(control);
    if (it == m_controlIds.end()) {
        it = m_controlIds.insert(control, m_nextId++);
        connect(control, &QObject::destroyed, this, [this, control] { m_controlIds.remove(control); });
    }
    return *it;
}

QWidget *WindowPublisher::windowById(uint id)
{
    const auto it = m_windows.constFind(id);
    return it == m_windows.cend() ? nullptr : it->window.data();
}

void WindowPublisher::replyError(const QString &message)
{
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, message);
}

} // namespace platform
