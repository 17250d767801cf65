#include "core/http/ContentDecoder.h"

#include <QFile>
#include <QTest>

#include <zlib.h>

using core::ContentDecoder;
using Outcome = ContentDecoder::Outcome;

namespace {

constexpr int kGzip = 16 + MAX_WBITS;
constexpr int kZlib = MAX_WBITS;
constexpr int kRaw = -MAX_WBITS;

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes compressed in one of zlib's three wrappings.
QByteArray compressed(const QByteArray &bytes, int window)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, window, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

struct Decoded
{
    Outcome outcome;
    QByteArray body;
};

// Fed in pieces of `piece` bytes, as a network hands them over.
Decoded decode(const QByteArray &encoding, const QByteArray &bytes, qsizetype piece = 4096)
{
    Decoded decoded{Outcome::Whole, {}};
    ContentDecoder decoder(encoding.toStdString(), [&](std::string_view part) {
        decoded.body.append(part.data(), qsizetype(part.size()));
        return true;
    });
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        if (!decoder.feed(std::string_view(bytes.constData() + at, size_t(qMin(piece, bytes.size() - at)))))
            break;
    }
    decoded.outcome = decoder.finish();
    return decoded;
}

const QByteArray kMetar = "2025/03/02 09:30\nLKTB 020930Z 16005MPS 130V190 9999 BKN012 OVC025 M01/M03 Q1018 TEMPO "
                          "4000 -SN\n";

} // namespace

class tst_ContentDecoder : public QObject
{
    Q_OBJECT
private slots:
    void decodesWhatCameWhole_data();
    void decodesWhatCameWhole();
    void refusesWhatIsNotWhole_data();
    void refusesWhatIsNotWhole();
    void everyCutOfARealGzipBodyIsRefused_data();
    void everyCutOfARealGzipBodyIsRefused();
    void sinkStopsTheDecoding();
};

void tst_ContentDecoder::decodesWhatCameWhole_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("piece");
    QTest::addColumn<QByteArray>("body");

    const QByteArray gzip = fixture("LKTB.TXT.gz");
    const QByteArray fromFixture = "2025/03/02 09:30\nLKTB 020930Z 16005MPS 130V190 9999 BKN012 OVC025 M01/M03 "
                                   "Q1018 TEMPO 4000 -SN\n";
    QTest::newRow("a real gzip body") << QByteArray("gzip") << gzip << qsizetype(4096) << fromFixture;
    QTest::newRow("gzip a byte at a time") << QByteArray("gzip") << gzip << qsizetype(1) << fromFixture;
    QTest::newRow("x-gzip, in capitals") << QByteArray(" X-GZIP ") << gzip << qsizetype(4096) << fromFixture;
    QTest::newRow("two gzip members one after another")
        << QByteArray("gzip") << compressed("první ", kGzip) + compressed("druhý", kGzip) << qsizetype(7)
        << QByteArray("první druhý");
    QTest::newRow("deflate wrapped in zlib") << QByteArray("deflate") << compressed(kMetar, kZlib) << qsizetype(4096)
                                             << kMetar;
    QTest::newRow("deflate raw") << QByteArray("deflate") << compressed(kMetar, kRaw) << qsizetype(4096) << kMetar;
    // The wrapping is told from two bytes, which may come apart.
    QTest::newRow("deflate raw a byte at a time") << QByteArray("deflate") << compressed(kMetar, kRaw) << qsizetype(1)
                                                  << kMetar;
    QTest::newRow("deflate in zlib a byte at a time")
        << QByteArray("deflate") << compressed(kMetar, kZlib) << qsizetype(1) << kMetar;
    // Applied first gzip, then deflate: deflate is undone first.
    QTest::newRow("gzip, then deflate") << QByteArray("gzip, deflate") << compressed(compressed(kMetar, kGzip), kZlib)
                                        << qsizetype(5) << kMetar;
    QTest::newRow("two headers joined") << QByteArray("deflate,gzip") << compressed(compressed(kMetar, kZlib), kGzip)
                                        << qsizetype(4096) << kMetar;
    QTest::newRow("identity is nothing") << QByteArray("identity") << kMetar << qsizetype(4096) << kMetar;
    QTest::newRow("identity beside gzip") << QByteArray("identity, gzip") << gzip << qsizetype(4096) << fromFixture;
    QTest::newRow("no encoding") << QByteArray() << kMetar << qsizetype(4096) << kMetar;
    QTest::newRow("no encoding, no body") << QByteArray() << QByteArray() << qsizetype(4096) << QByteArray();
    QTest::newRow("gzip of nothing") << QByteArray("gzip") << compressed({}, kGzip) << qsizetype(4096) << QByteArray();
}

void tst_ContentDecoder::decodesWhatCameWhole()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, piece);
    QFETCH(QByteArray, body);
    QVERIFY(!bytes.isEmpty() || body.isEmpty());

    const Decoded decoded = decode(encoding, bytes, piece);
    QCOMPARE(decoded.outcome, Outcome::Whole);
    QCOMPARE(decoded.body, body);
}

void tst_ContentDecoder::refusesWhatIsNotWhole_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("reason");

    const QByteArray gzip = fixture("LKTB.TXT.gz");
    QTest::newRow("garbage after gzip") << QByteArray("gzip") << gzip + "x" << Outcome::GarbageAfterEnd
                                        << "bytes follow the end of the compressed body (gzip)";
    QTest::newRow("zeros after gzip") << QByteArray("gzip") << gzip + QByteArray(8, '\0') << Outcome::GarbageAfterEnd
                                      << "bytes follow the end";
    QTest::newRow("garbage after zlib deflate") << QByteArray("deflate") << compressed(kMetar, kZlib) + "<html>"
                                                << Outcome::GarbageAfterEnd << "bytes follow the end";
    QTest::newRow("garbage after raw deflate") << QByteArray("deflate") << compressed(kMetar, kRaw) + "\n"
                                               << Outcome::GarbageAfterEnd << "bytes follow the end";
    QTest::newRow("a second gzip member cut short") << QByteArray("gzip") << gzip + gzip.left(gzip.size() / 2)
                                                    << Outcome::CutShort << "ends before its stream does";
    QTest::newRow("no gzip at all") << QByteArray("gzip") << QByteArray("this is no gzip at all") << Outcome::Broken
                                    << "the body is no valid gzip stream";
    QByteArray damaged = compressed(kMetar, kZlib);
    damaged[damaged.size() - 2] = char(damaged[damaged.size() - 2] ^ 0x40);
    QTest::newRow("zlib check sum wrong") << QByteArray("deflate") << damaged << Outcome::Broken << "no valid deflate";
    QTest::newRow("gzip called deflate") << QByteArray("deflate") << gzip << Outcome::Broken << "no valid deflate";
    QTest::newRow("an empty gzip body") << QByteArray("gzip") << QByteArray() << Outcome::CutShort
                                        << "the compressed body (gzip) ends before its stream does";
    QTest::newRow("one byte of deflate") << QByteArray("deflate") << QByteArray("x") << Outcome::CutShort
                                         << "ends before its stream does";
    QTest::newRow("the inner coding cut short")
        << QByteArray("gzip, deflate") << compressed(compressed(kMetar, kGzip).chopped(4), kZlib) << Outcome::CutShort
        << "the compressed body (gzip, deflate) ends before its stream does";
    QTest::newRow("brotli, not offered") << QByteArray("br") << QByteArray("\x1b\x03") << Outcome::UnknownCoding
                                         << "compressed as \"br\", which was not offered";
    QTest::newRow("zstd after gzip") << QByteArray("gzip, zstd") << gzip << Outcome::UnknownCoding << "\"zstd\"";
    QTest::newRow("compress") << QByteArray("compress") << QByteArray() << Outcome::UnknownCoding << "\"compress\"";
}

void tst_ContentDecoder::refusesWhatIsNotWhole()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(Outcome, outcome);
    QFETCH(QString, reason);

    ContentDecoder decoder(encoding.toStdString(), [](std::string_view) { return true; });
    decoder.feed(std::string_view(bytes.constData(), size_t(bytes.size())));
    QCOMPARE(decoder.finish(), outcome);
    const QString told = QString::fromStdString(decoder.reason());
    QVERIFY2(told.contains(reason), qPrintable(told));
    // Once refused, it takes nothing more.
    QVERIFY(!decoder.feed("more"));
}

void tst_ContentDecoder::everyCutOfARealGzipBodyIsRefused_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("gzip") << QByteArray("gzip") << fixture("LKTB.TXT.gz");
    QTest::newRow("deflate in zlib") << QByteArray("deflate") << compressed(kMetar, kZlib);
    QTest::newRow("deflate raw") << QByteArray("deflate") << compressed(kMetar, kRaw);
}

// A cut body decodes to a plausible start of the document ("M01" for
// "M01/M03" is a temperature too): no cut may pass for whole.
void tst_ContentDecoder::everyCutOfARealGzipBodyIsRefused()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, bytes);
    QVERIFY(bytes.size() > 20);

    const QByteArray whole = decode(encoding, bytes).body;
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        const Decoded decoded = decode(encoding, bytes.left(cut), 7);
        QVERIFY2(decoded.outcome == Outcome::CutShort, qPrintable(QStringLiteral("cut at %1").arg(cut)));
        QVERIFY(whole.startsWith(decoded.body));
    }
}

// A small body that unpacks to a huge one: the sink sees no more than it took.
void tst_ContentDecoder::sinkStopsTheDecoding()
{
    const QByteArray bomb = compressed(QByteArray(8 << 20, 'x'), kGzip);
    QVERIFY(bomb.size() < 64 * 1024);
    qsizetype taken = 0;
    ContentDecoder decoder("gzip", [&](std::string_view part) {
        if (taken + qsizetype(part.size()) > 100000)
            return false;
        taken += qsizetype(part.size());
        return true;
    });
    QVERIFY(!decoder.feed(std::string_view(bomb.constData(), size_t(bomb.size()))));
    QVERIFY(taken <= 100000);
    QVERIFY(taken > 50000);
    QVERIFY(!decoder.feed("x"));
}

QTEST_APPLESS_MAIN(tst_ContentDecoder)
#include "tst_contentdecoder.moc"
