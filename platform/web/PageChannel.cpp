#include "platform/web/PageChannel.h"

#include <QSocketNotifier>
#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qsizetype kLengthBytes = 4;
// A page drawn by the program is far smaller; anything larger is no message.
constexpr quint32 kLargestMessage = 64 * 1024 * 1024;

} // namespace

PageChannel::PageChannel(int socket, Receiver receiver, QObject *parent)
      : QObject(parent), m_socket(socket), m_receiver(std::move(receiver)),
        m_readNotifier(new QSocketNotifier(socket, QSocketNotifier::Read, this)),
        m_writeNotifier(new QSocketNotifier(socket, QSocketNotifier::Write, this))
{
    ::fcntl(m_socket, F_SETFL, ::fcntl(m_socket, F_GETFL) | O_NONBLOCK);
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PageChannel::onReadable);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PageChannel::onWritable);
}

PageChannel::~PageChannel()
{
    close();
}

void PageChannel::close()
{
    if (m_socket < 0)
        return;
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    ::close(m_socket);
    m_socket = -1;
}

void PageChannel::sendMessage(const QByteArray &message)
{
    if (m_socket < 0)
        return;
    char length[kLengthBytes];
    qToBigEndian(quint32(message.size()), length);
    m_output.append(length, kLengthBytes).append(message);
    if (!m_writeNotifier->isEnabled())
        onWritable();
}

void PageChannel::onWritable()
{
    while (!m_output.isEmpty()) {
        const ssize_t written = ::send(m_socket, m_output.constData(), size_t(m_output.size()), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_writeNotifier->setEnabled(true);
            return;
        }
        if (written < 0) {
            fail();
            return;
        }
        m_output.remove(0, written);
    }
    m_writeNotifier->setEnabled(false);
}

void PageChannel::onReadable()
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(m_socket, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got <= 0) {
            takeMessages();
            fail();
            return;
        }
        m_input.append(buffer, got);
    }
    takeMessages();
}

void PageChannel::takeMessages()
{
    while (m_socket >= 0 && m_input.size() >= kLengthBytes) {
        const quint32 length = qFromBigEndian<quint32>(m_input.constData());
        if (length > kLargestMessage) {
            fail();
            return;
        }
        if (m_input.size() < kLengthBytes + qsizetype(length))
            return;
        const QByteArray message = m_input.mid(kLengthBytes, length);
        m_input.remove(0, kLengthBytes + length);
        QDataStream in(message);
        in.setVersion(QDataStream::Qt_6_4);
        quint8 kind = 0;
        in >> kind;
        // The receiver may close the channel (never delete it here).
        m_receiver(kind, in);
    }
}

void PageChannel::fail()
{
    if (m_socket < 0)
        return;
    close();
    emit closed();
}

} // namespace platform
