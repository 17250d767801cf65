#include "core/text/TextCodec.h"

#include <QFile>
#include <QTest>

using core::TextEncoding;

namespace {

// Texts are UTF-8 on the core side.
QString decode(const QByteArray &bytes, TextEncoding encoding)
{
    return QString::fromStdString(core::decode(bytes.toStdString(), encoding));
}

QByteArray encode(const QString &text, TextEncoding encoding)
{
    return QByteArray::fromStdString(core::encode(text.toStdString(), encoding));
}

bool canEncode(const QString &text, TextEncoding encoding)
{
    return core::canEncode(text.toStdString(), encoding);
}

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_TextCodec : public QObject
{
    Q_OBJECT
private slots:
    void decodesTheWholeCodePage();
    void everyByteSurvivesARoundTrip();
    void unknownCharactersBecomeQuestionMarks();
    void detectsEncoding_data();
    void detectsEncoding();
    void utf8ReadsLikeEveryDecoder_data();
    void utf8ReadsLikeEveryDecoder();
    void httpCharsetWins_data();
    void httpCharsetWins();
};

// The fixture pair holds every defined upper byte of the code page and the
// same text as converted by iconv.
void tst_TextCodec::decodesTheWholeCodePage()
{
    const QByteArray bytes = fixture("cp1250-high.bin");
    const QString expected = QString::fromUtf8(fixture("cp1250-high.utf8.txt"));
    QCOMPARE(bytes.size(), 123);
    QCOMPARE(decode(bytes, TextEncoding::Windows1250), expected);
    QCOMPARE(encode(expected, TextEncoding::Windows1250), bytes);
}

void tst_TextCodec::everyByteSurvivesARoundTrip()
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString text = decode(all, TextEncoding::Windows1250);
    QCOMPARE(text.size(), 256);
    QCOMPARE(encode(text, TextEncoding::Windows1250), all);
    QVERIFY(canEncode(text, TextEncoding::Windows1250));
}

void tst_TextCodec::unknownCharactersBecomeQuestionMarks()
{
    const QString text = QStringLiteral("a€Ἀ?");
    QCOMPARE(encode(text, TextEncoding::Windows1250), QByteArray("a\x80??"));
    QVERIFY(!canEncode(text, TextEncoding::Windows1250));
    QVERIFY(canEncode(QStringLiteral("Žluťoučký kůň?"), TextEncoding::Windows1250));
}

void tst_TextCodec::detectsEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("21|3|SZ") << "21|3|SZ";
    QTest::newRow("UTF-8") << QByteArray("Ko\xC5\x99\x65nov") << "Kořenov";
    QTest::newRow("code page") << QByteArray("Ko\xF8\x65nov") << "Kořenov";
    QTest::newRow("code page that looks almost like UTF-8") << QByteArray("\xC8\xE1slav") << "Čáslav";
    QTest::newRow("empty") << QByteArray() << "";
}

void tst_TextCodec::detectsEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(core::decodeText(bytes.toStdString())), text);
}

void tst_TextCodec::utf8ReadsLikeEveryDecoder_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("byte order mark at the start goes") << QByteArray("\xEF\xBB\xBFStanice") << "Stanice";
    QTest::newRow("byte order mark inside stays") << QByteArray("a\xEF\xBB\xBF" "b") << QStringLiteral("a\uFEFFb");
    QTest::newRow("each stray byte is one replacement")
        << QByteArray("\xE2\x82" "A") << QStringLiteral("\uFFFD\uFFFDA");
    QTest::newRow("overlong form") << QByteArray("\xC0\x80") << QStringLiteral("\uFFFD\uFFFD");
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
    QTest::newRow("past the last code point")
        << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD");
    QTest::newRow("a good sequence after a broken one") << QByteArray("\xC2\xC2\xA9") << QStringLiteral("\uFFFD©");
}

// Asked for as UTF-8 (a charset that says so, a file name), bytes read as
// any UTF-8 decoder of the desktop reads them.
void tst_TextCodec::utf8ReadsLikeEveryDecoder()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decode(bytes, TextEncoding::Utf8), text);
    QCOMPARE(QString::fromStdString(core::decodeHttpBody(bytes.toStdString(), "text/plain; charset=utf-8")), text);
}

void tst_TextCodec::httpCharsetWins_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("text");
    QTest::newRow("no charset, UTF-8") << QByteArray("\xC5\xBD\xC4\x8F\xC3\xA1r") << QByteArray("text/plain") << "Žďár";
    QTest::newRow("no charset, code page") << QByteArray("\x8E\xF0\xE1r") << QByteArray("text/plain") << "Žđár";
    QTest::newRow("windows-1250 named")
        << QByteArray("\xC3\xA1") << QByteArray("text/plain; charset=windows-1250") << "Ăˇ";
    QTest::newRow("quoted upper-case UTF-8") << QByteArray("\xC3\xA1") << QByteArray("text/plain; Charset=\"UTF-8\"") << "á";
    QTest::newRow("ISO-8859-2") << QByteArray("\xB9") << QByteArray("text/plain;charset=iso-8859-2") << "š";
    QTest::newRow("unknown charset falls back")
        << QByteArray("\xC3\xA1") << QByteArray("text/plain; charset=x-nothing") << "á";
}

void tst_TextCodec::httpCharsetWins()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(core::decodeHttpBody(body.toStdString(), contentType.toStdString())), text);
}

QTEST_APPLESS_MAIN(tst_TextCodec)
#include "tst_textcodec.moc"
