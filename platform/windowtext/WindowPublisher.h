#pragma once

#include "platform/windowtext/WindowTextTypes.h"

#include <QDBusContext>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

// Publishes this process's windows on the session bus, so that another
// program can find a control by its text and set that text. Only the three
// calls of the interface are served; a text is set within the call, so the
// caller's reply waits for the control's change handler.
class WindowPublisher : public QObject, protected QDBusContext
{
    Q_OBJECT
public:
    explicit WindowPublisher(QObject *parent = nullptr);
    ~WindowPublisher() override;

    // False when there is no session bus or the name could not be had; the
    // program then simply receives nothing.
    bool isPublished() const { return m_published; }
    QString serviceName() const;

    void addWindow(QWidget *window);

    // The interface's calls.
    WindowInfoList Windows();
    ControlInfoList Children(uint window);
    void SetText(uint window, uint control, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Published
    {
        QPointer<QWidget> window;
        qint64 activatedNs = 0;
    };

    QList<QWidget *> textControls(QWidget *window) const;
    uint controlId(QWidget *control);
    QWidget *windowById(uint id);
    void replyError(const QString &message);

    bool m_published = false;
    QHash<uint, Published> m_windows;
    QHash<QWidget *, uint> m_controlIds;
    uint m_nextId = 1;
};

} // namespace platform
