// Text decoding: every byte survives Windows-1250, UTF-8 reads exactly as Qt's
// decoder reads it (the viewer's widgets take the text from there), text
// that claims to be encodable comes back unchanged, and HTTP bodies decode as
// their charset says.
#include "FuzzInput.h"

#include "core/text/TextCodec.h"

#include <QStringDecoder>

using core::TextEncoding;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const std::string contentType = input.bytes(64).toStdString();
    const QByteArray raw = input.rest();
    const std::string bytes = raw.toStdString();

    const std::string windows = core::decode(bytes, TextEncoding::Windows1250);
    FUZZ_CHECK(QString::fromStdString(windows).size() == raw.size());
    FUZZ_CHECK(core::encode(windows, TextEncoding::Windows1250) == bytes);
    FUZZ_CHECK(core::canEncode(windows, TextEncoding::Windows1250));

    const TextEncoding detected = core::detectEncoding(bytes);
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString strictText = strict(raw);
    FUZZ_CHECK((detected == TextEncoding::Utf8) == !strict.hasError());

    // Asked for as UTF-8, any bytes read as Qt reads them.
    FUZZ_CHECK(QString::fromStdString(core::decode(bytes, TextEncoding::Utf8)) == QString::fromUtf8(raw));
    FUZZ_CHECK(core::decode(bytes, TextEncoding::Utf8) == QString::fromUtf8(raw).toStdString());

    const std::string text = core::decodeText(bytes);
    if (detected == TextEncoding::Utf8) {
        FUZZ_CHECK(text == QString::fromUtf8(raw).toStdString());
        FUZZ_CHECK(core::encode(text, TextEncoding::Utf8) == QString::fromUtf8(raw).toUtf8().toStdString());
    } else {
        FUZZ_CHECK(text == windows);
    }

    // Any text: what canEncode accepts, encode keeps, one byte for each UTF-16 code unit.
    const QString arbitrary = QString::fromUtf8(raw);
    const std::string narrow = core::encode(arbitrary.toStdString(), TextEncoding::Windows1250);
    FUZZ_CHECK(qsizetype(narrow.size()) == arbitrary.size());
    if (core::canEncode(arbitrary.toStdString(), TextEncoding::Windows1250))
        FUZZ_CHECK(core::decode(narrow, TextEncoding::Windows1250) == arbitrary.toStdString());

    const std::string body = core::decodeHttpBody(bytes, contentType);
    const QByteArray lowered = QByteArray::fromStdString(contentType).toLower();
    if (!lowered.contains("charset="))
        FUZZ_CHECK(body == text);
    if (lowered.trimmed() == "text/plain; charset=utf-8")
        FUZZ_CHECK(body == QString::fromUtf8(raw).toStdString());
    if (lowered.trimmed() == "text/plain; charset=windows-1250")
        FUZZ_CHECK(body == windows);
    return 0;
}
