#pragma once

#include "platform/web/PageChannel.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

namespace platform {

class EnginePageView;

// The helper's one window: the page, in a window that the program embeds.
// It is made at once but shown only once the program has it in its own
// window, so that it never appears on the desktop as a window of its own.
class PageServer : public QWidget, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit PageServer(int channelSocket);
    ~PageServer() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override;
    void changeEvent(QEvent *event) override;

private:
    void onMessage(quint8 kind, QDataStream &fields);
    void takeFocus(Qt::FocusReason reason);
    void focusPage();

    PageChannel m_channel;
    std::unique_ptr<EnginePageView> m_page;
    qint32 m_loadSerial = 0;
    quint32 m_nextRequest = 0;
    QHash<quint32, std::function<void(const QByteArray &)>> m_drawing;
    // How the keyboard comes in once the window is active.
    Qt::FocusReason m_pendingFocus = Qt::NoFocusReason;
    QList<QKeySequence> m_programKeys;
};

} // namespace platform
