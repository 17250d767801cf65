#pragma once

#include "platform/windowtext/WindowDirectory.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QWidget>

class QDBusConnection;
class QDBusMessage;
class QLineEdit;

namespace platform {

class PublisherEndpoint;

// Publishes this process's windows on the session bus, so that another
// program can find an edit by its text and set that text. Only the edits a
// window offers are listed and settable; its other controls stay out of
// reach. The calls are answered in a thread of their own from a directory of
// the windows, so a busy window never keeps a caller from finding it; a text
// is set in the windows' thread, and the caller's reply waits for the edit's
// change handler.
class WindowPublisher : public QObject
{
    Q_OBJECT
public:
    explicit WindowPublisher(QObject *parent = nullptr);
    ~WindowPublisher() override;

    // False when there is no session bus or the name could not be had; the
    // program then simply receives nothing.
    bool isPublished() const { return m_published; }
    QString serviceName() const;

    // The window and the edits in it that take deliveries, in the order given.
    void addWindow(QWidget *window, const QList<QLineEdit *> &offered);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Published
    {
        QPointer<QWidget> window;
        QHash<quint32, QPointer<QLineEdit>> edits;
    };

    // In the windows' thread: sets the text, then answers the call.
    void applyText(const QDBusConnection &bus, const QDBusMessage &call, quint32 window, quint32 control,
                   const QString &text);

    bool m_published = false;
    QHash<quint32, Published> m_windows;
    quint32 m_nextId = 1;
    // Texts set while a delivery is handled are passing states, not shown.
    int m_applying = 0;
    WindowDirectory m_directory;
    QThread m_busThread;
    PublisherEndpoint *m_endpoint = nullptr;
};

} // namespace platform
