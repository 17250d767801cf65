#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace platform {

// The private channel between the program and its page helper: one end of a
// socket pair each. A message is its length, then a kind and its fields in
// QDataStream form.
namespace page_message {

// From the program to the helper.
enum ToHelper : quint8 {
    Load = 1,   // qint32 serial, QUrl address
    Reload,     // (the current page, from the server)
    PageDrawn,  // quint32 request, QByteArray page: the answer to DrawPage
    Embedded,   // (its window is in the program's now: it may show it)
    TakeFocus,  // quint8 FocusEntry
    ReadText,   // quint32 request
    Ping,       // quint32 token
    Shortcuts,  // QList<QKeySequence>: the program window's keys, which the page must not take
};

// From the helper to the program.
enum ToProgram : quint8 {
    Window = 101,    // quint64 X11 window id, made but not shown
    LoadStarted,     //
    LoadFinished,    // bool ok
    AddressChanged,  // qint32 serial of the load it belongs to, QUrl address
    DrawPage,        // quint32 request, QString name
    FocusTaken,      // (a click in the page took the keyboard)
    FocusLeaves,     // bool forward (Tab past the page's last or first element)
    Text,            // quint32 request, QString text
    Pong,            // quint32 token
    Shortcut,        // QKeySequence: one of the program's keys, pressed in the page
};

// Where the keyboard lands in the page.
enum FocusEntry : quint8 { Current, First, Last };

} // namespace page_message

class PageChannel : public QObject
{
    Q_OBJECT
public:
    using Receiver = std::function<void(quint8 kind, QDataStream &fields)>;

    // Takes the socket's ownership.
    PageChannel(int socket, Receiver receiver, QObject *parent = nullptr);
    ~PageChannel() override;

    template <typename... Fields>
    void send(quint8 kind, const Fields &...fields)
    {
        QByteArray message;
        QDataStream out(&message, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << kind;
        ((out << fields), ...);
        sendMessage(message);
    }

    bool isOpen() const { return m_socket >= 0; }
    void close();

Q_SIGNALS:
    // The other end closed, or sent what is no message.
    void closed();

private:
    void sendMessage(const QByteArray &message);
    void onReadable();
    void onWritable();
    void takeMessages();
    void fail();

    int m_socket;
    Receiver m_receiver;
    QSocketNotifier *m_readNotifier;
    QSocketNotifier *m_writeNotifier;
    QByteArray m_input;
    QByteArray m_output;
};

} // namespace platform
