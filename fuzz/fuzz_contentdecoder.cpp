// Compressed answers: any bytes, compressed in one of the three wrappings
// the decoder knows, decode whole to those bytes, and every cut of them is
// refused, never taken for the whole document. The bytes themselves, taken
// as a compressed stream, never crash the decoder.
#include "FuzzCheck.h"

#include "core/http/ContentDecoder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <zlib.h>

using core::ContentDecoder;

namespace {

struct Decoded
{
    ContentDecoder::Outcome outcome;
    std::string body;
};

Decoded decode(const char *coding, std::string_view bytes, std::size_t piece)
{
    Decoded decoded{ContentDecoder::Outcome::Whole, {}};
    ContentDecoder decoder(coding, [&](std::string_view part) {
        decoded.body.append(part);
        return true;
    });
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        if (!decoder.feed(bytes.substr(at, piece)))
            break;
    }
    decoded.outcome = decoder.finish();
    return decoded;
}

std::string compressed(std::string_view bytes, int window)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    std::string out(deflateBound(&stream, uLong(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    FUZZ_CHECK(deflate(&stream, Z_FINISH) == Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    static const int windows[] = {16 + MAX_WBITS, MAX_WBITS, -MAX_WBITS};
    const std::size_t wrapping = data[0] % 3;
    const char *coding = wrapping == 0 ? "gzip" : "deflate";
    const std::size_t piece = 1 + data[0] / 3 % 64;
    const std::size_t cutAt = std::size_t(data[1]) << 8 | data[2];
    const std::string_view bytes(reinterpret_cast<const char *>(data + 3), size - 3);

    const std::string packed = compressed(bytes, windows[wrapping]);
    const Decoded whole = decode(coding, packed, piece);
    FUZZ_CHECK(whole.outcome == ContentDecoder::Outcome::Whole);
    FUZZ_CHECK(whole.body == bytes);

    const Decoded cut = decode(coding, std::string_view(packed).substr(0, cutAt % packed.size()), piece);
    FUZZ_CHECK(cut.outcome == ContentDecoder::Outcome::CutShort);
    FUZZ_CHECK(bytes.substr(0, cut.body.size()) == cut.body);

    decode(coding, bytes, piece);
    return 0;
}
