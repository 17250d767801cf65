#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

enum class TextEncoding { Utf8, Windows1250 };

// Valid UTF-8 is taken as UTF-8; anything else as Windows-1250.
TextEncoding detectEncoding(const QByteArray &bytes);

QString decode(const QByteArray &bytes, TextEncoding encoding);
// Characters the encoding cannot hold become "?".
QByteArray encode(const QString &text, TextEncoding encoding);
bool canEncode(const QString &text, TextEncoding encoding);

// Decodes by the detected encoding.
QString decodeText(const QByteArray &bytes);

// Decodes an HTTP body: the charset of its Content-Type when it names one we
// know, else UTF-8 when valid, else Windows-1250.
QString decodeHttpBody(const QByteArray &body, const QByteArray &contentType);

} // namespace platform
