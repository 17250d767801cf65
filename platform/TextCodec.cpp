/*
 * Converts between bytes and QString in UTF-8 or Windows-1250, with one table for both directions
 * of the latter: decoding indexes it by byte, encoding searches it for the character. Where the
 * encoding is not known, detectEncoding settles it by a trial decode as UTF-8. HTTP bodies follow
 * the charset in their content type first and come to that detection only when it is absent or
 * unknown.
 */
#include "platform/TextCodec.h"

#include <QList>
#include <QStringDecoder>
#include <array>

namespace platform {

namespace {

// Bytes 0x80 to 0xFF. The five bytes the code page leaves undefined map to
// the control characters of the same number, so every byte survives a round trip.
constexpr std::array<char16_t, 128> kWindows1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The place in the table gives the byte: 0x0160 is at index 10, so it becomes 0x8A. A character
// not found gives a question mark.
char encodeWindows1250(char16_t c)
{
    if (c < 0x80)
        return char(c);
    for (std::size_t i = 0; i < kWindows1250High.size(); ++i) {
        if (kWindows1250High[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

// Takes the first charset parameter, without quotes and in lower case, so that Charset="UTF-8"
// gives utf-8; empty when there is none.
QByteArray charsetOf(const QByteArray &contentType)
{
    for (const QByteArray &parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("charset="))
            return trimmed.mid(8).trimmed().replace('"', "").toLower();
    }
    return {};
}

} // namespace

TextEncoding detectEncoding(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error as well. Otherwise a lone last byte
    // such as 0xE8 would be held back for more input and the bytes would pass as UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result is turned into a QString, so this has to come before
    // hasError() is asked.
    const QString text = decoder(bytes);
    return decoder.hasError() ? TextEncoding::Windows1250 : TextEncoding::Utf8;
}

QString decode(const QByteArray &bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(byte < 0x80 ? char16_t(byte) : kWindows1250High[byte - 0x80]);
    }
    return text;
}

QByteArray encode(const QString &text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return text.toUtf8();
    // One byte for each UTF-16 unit, so a character outside the basic plane, being two units,
    // becomes two question marks.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = encodeWindows1250(text[i].unicode());
    return bytes;
}

bool canEncode(const QString &text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return true;
    for (const QChar c : text) {
        // A question mark in the text encodes to itself and must not be taken for the sign of a
        // failure.
        if (c != u'?' && encodeWindows1250(c.unicode()) == '?')
            return false;
    }
    return true;
}

QString decodeText(const QByteArray &bytes)
{
    return decode(bytes, detectEncoding(bytes));
}

QString decodeHttpBody(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray charset = charsetOf(contentType);
    if (charset == "utf-8" || charset == "utf8")
        return decode(body, TextEncoding::Utf8);
    if (charset == "windows-1250" || charset == "cp1250" || charset == "x-cp1250")
        return decode(body, TextEncoding::Windows1250);
    if (!charset.isEmpty()) {
        // Other names are left to Qt; one it does not know gives an invalid decoder, and detection
        // takes over.
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder(body);
    }
    return decodeText(body);
}

} // namespace platform
