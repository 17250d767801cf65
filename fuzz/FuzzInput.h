#pragma once

#include "FuzzCheck.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Consumes the fuzzer's bytes piece by piece, so that one input drives
// several arguments.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_at >= m_size; }

    uint8_t byte()
    {
        return m_at < m_size ? m_data[m_at++] : 0;
    }

    int32_t int32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        return int32_t(value);
    }

    // A piece whose length comes from the input, so that splits move with it.
    QByteArray bytes(size_t maximum)
    {
        const size_t wanted = byte() % (maximum + 1);
        return take(wanted);
    }

    QByteArray rest() { return take(m_size - m_at); }

    // The rest as text: Latin-1 reaches a grammar quickly, UTF-16 adds every
    // code unit; the first byte chooses.
    QString text()
    {
        const bool wide = byte() & 1;
        const QByteArray bytes = rest();
        return wide ? QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2)
                    : QString::fromLatin1(bytes);
    }

private:
    QByteArray take(size_t wanted)
    {
        const size_t n = wanted < m_size - m_at ? wanted : m_size - m_at;
        QByteArray piece(reinterpret_cast<const char *>(m_data + m_at), qsizetype(n));
        m_at += n;
        return piece;
    }

    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};
