// Text decoding: every byte survives Windows-1250, valid UTF-8 survives
// UTF-8, text that claims to be encodable comes back unchanged, and HTTP
// bodies decode as their charset says.
#include "FuzzInput.h"

#include "platform/TextCodec.h"

#include <QStringDecoder>

using platform::TextEncoding;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QByteArray contentType = input.bytes(64);
    const QByteArray bytes = input.rest();

    const QString windows = platform::decode(bytes, TextEncoding::Windows1250);
    FUZZ_CHECK(windows.size() == bytes.size());
    FUZZ_CHECK(platform::encode(windows, TextEncoding::Windows1250) == bytes);
    FUZZ_CHECK(platform::canEncode(windows, TextEncoding::Windows1250));

    const TextEncoding detected = platform::detectEncoding(bytes);
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString strictText = strict(bytes);
    FUZZ_CHECK((detected == TextEncoding::Utf8) == !strict.hasError());

    const QString text = platform::decodeText(bytes);
    if (detected == TextEncoding::Utf8) {
        FUZZ_CHECK(text == QString::fromUtf8(bytes));
        FUZZ_CHECK(platform::encode(text, TextEncoding::Utf8) == bytes);
    } else {
        FUZZ_CHECK(text == windows);
    }

    // Any text, also one with lone surrogates: what canEncode accepts, encode keeps.
    const QString arbitrary(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2);
    const QByteArray narrow = platform::encode(arbitrary, TextEncoding::Windows1250);
    FUZZ_CHECK(narrow.size() == arbitrary.size());
    if (platform::canEncode(arbitrary, TextEncoding::Windows1250))
        FUZZ_CHECK(platform::decode(narrow, TextEncoding::Windows1250) == arbitrary);

    const QString body = platform::decodeHttpBody(bytes, contentType);
    const QByteArray lowered = contentType.toLower();
    if (!lowered.contains("charset="))
        FUZZ_CHECK(body == text);
    if (lowered.trimmed() == "text/plain; charset=utf-8")
        FUZZ_CHECK(body == QString::fromUtf8(bytes));
    if (lowered.trimmed() == "text/plain; charset=windows-1250")
        FUZZ_CHECK(body == windows);
    return 0;
}
