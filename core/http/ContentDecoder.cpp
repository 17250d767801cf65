#include "core/http/ContentDecoder.h"

#include <zlib.h>

namespace core {

namespace {

constexpr int kGzipWindow = 16 + MAX_WBITS;
constexpr int kZlibWindow = MAX_WBITS;
constexpr int kRawWindow = -MAX_WBITS;
// The first byte of every gzip member.
constexpr Bytef kGzipMagic = 0x1f;

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string lowered(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return lower;
}

// "deflate" is meant to be zlib-wrapped, yet some servers send it raw; a zlib
// header is told by its method, window size and check bits.
bool startsWithZlibHeader(std::string_view head)
{
    const auto method = static_cast<unsigned char>(head[0]);
    const auto flags = static_cast<unsigned char>(head[1]);
    return (method & 0x0f) == Z_DEFLATED && (method >> 4) <= 7 && ((method << 8) | flags) % 31 == 0;
}

} // namespace

struct ContentDecoder::Stage
{
    explicit Stage(std::string codingName) : name(std::move(codingName)) {}
    ~Stage()
    {
        if (started)
            inflateEnd(&stream);
    }

    bool isGzip() const { return name != "deflate"; }

    bool start(int window)
    {
        started = inflateInit2(&stream, window) == Z_OK;
        return started;
    }

    std::string name;
    z_stream stream{};
    bool started = false;
    bool receivedAny = false;
    bool ended = false;
    int membersEnded = 0;
    // deflate: the first bytes, until its wrapping can be told.
    std::string head;
};

ContentDecoder::ContentDecoder(std::string_view contentEncoding, Sink sink) : m_sink(std::move(sink))
{
    while (!contentEncoding.empty()) {
        const std::size_t comma = contentEncoding.find(',');
        const std::string coding = lowered(trimmed(contentEncoding.substr(0, comma)));
        contentEncoding.remove_prefix(comma == std::string_view::npos ? contentEncoding.size() : comma + 1);
        if (coding.empty() || coding == "identity")
            continue;
        if (coding != "gzip" && coding != "x-gzip" && coding != "deflate") {
            m_unknownCoding = coding;
            m_outcome = Outcome::UnknownCoding;
            return;
        }
        // The last coding applied is the first to undo.
        m_stages.insert(m_stages.begin(), std::make_unique<Stage>(coding));
    }
}

ContentDecoder::~ContentDecoder() = default;

bool ContentDecoder::feed(std::string_view bytes)
{
    if (m_outcome != Outcome::Whole || m_stopped)
        return false;
    return pass(0, bytes);
}

bool ContentDecoder::fail(Outcome outcome)
{
    m_outcome = outcome;
    return false;
}

bool ContentDecoder::pass(std::size_t index, std::string_view bytes)
{
    if (index == m_stages.size()) {
        m_stopped = !m_sink(bytes);
        return !m_stopped;
    }
    if (bytes.empty())
        return true;
    Stage &stage = *m_stages[index];
    stage.receivedAny = true;

    std::string head;
    if (!stage.started) {
        int window = kGzipWindow;
        if (!stage.isGzip()) {
            stage.head.append(bytes);
            if (stage.head.size() < 2)
                return true;
            head.swap(stage.head);
            bytes = head;
            window = startsWithZlibHeader(bytes) ? kZlibWindow : kRawWindow;
        }
        if (!stage.start(window))
            return fail(Outcome::Broken);
    }

    z_stream &stream = stage.stream;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    unsigned char out[16384];
    for (;;) {
        if (stage.ended) {
            if (stream.avail_in == 0)
                return true;
            // gzip allows members one after another; nothing else may follow an end.
            if (!stage.isGzip() || *stream.next_in != kGzipMagic)
                return fail(Outcome::GarbageAfterEnd);
            inflateReset(&stream);
            stage.ended = false;
        }
        stream.next_out = out;
        stream.avail_out = sizeof out;
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            stage.ended = true;
            ++stage.membersEnded;
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            // What follows a whole member and is no member's beginning is garbage.
            const bool afterMember = stage.membersEnded > 0 && stream.total_out == 0;
            return fail(afterMember ? Outcome::GarbageAfterEnd : Outcome::Broken);
        }
        const std::size_t produced = sizeof out - stream.avail_out;
        if (produced > 0 && !pass(index + 1, std::string_view(reinterpret_cast<const char *>(out), produced)))
            return false;
        if (!stage.ended && (result == Z_BUF_ERROR || (stream.avail_in == 0 && stream.avail_out > 0)))
            return true;
    }
}

ContentDecoder::Outcome ContentDecoder::finish()
{
    if (m_outcome != Outcome::Whole)
        return m_outcome;
    for (const auto &stage : m_stages) {
        if (!stage->receivedAny || !stage->ended)
            return m_outcome = Outcome::CutShort;
    }
    return Outcome::Whole;
}

std::string ContentDecoder::reason() const
{
    std::string codings;
    for (auto stage = m_stages.rbegin(); stage != m_stages.rend(); ++stage)
        codings += (codings.empty() ? "" : ", ") + (*stage)->name;
    switch (m_outcome) {
    case Outcome::Whole:
        break;
    case Outcome::CutShort:
        return "the compressed body (" + codings + ") ends before its stream does";
    case Outcome::GarbageAfterEnd:
        return "bytes follow the end of the compressed body (" + codings + ")";
    case Outcome::Broken:
        return "the body is no valid " + codings + " stream";
    case Outcome::UnknownCoding:
        return "the body is compressed as \"" + m_unknownCoding + "\", which was not offered";
    }
    return {};
}

} // namespace core
