#pragma once

#include "platform/windowtext/WindowTextTypes.h"

#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <functional>

namespace platform {

class WindowDirectory;

// The interface's calls, served in a thread of their own: listing windows and
// controls never waits behind a record that the windows' thread is handling.
// A text that passes the checks goes on to the windows' thread, and the call
// is answered from there once the control's change handler has returned.
class PublisherEndpoint : public QObject, protected QDBusContext
{
    Q_OBJECT
public:
    // Called in the bus thread; must answer `call` itself, from any thread.
    using TextSetter = std::function<void(const QDBusConnection &bus, const QDBusMessage &call, uint window,
                                          uint control, const QString &text)>;

    PublisherEndpoint(const WindowDirectory &directory, TextSetter setText);

    WindowInfoList Windows();
    ControlInfoList Children(uint window);
    void SetText(uint window, uint control, const QString &text);

private:
    const WindowDirectory &m_directory;
    TextSetter m_setText;
};

} // namespace platform
