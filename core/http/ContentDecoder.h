#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Undoes an answer's Content-Encoding as its bytes come in, and tells at the
// end whether every compressed stream reached its end. A stream cut short
// still decodes to a plausible beginning of the document, so "no error so
// far" must never count as whole.
class ContentDecoder
{
public:
    enum class Outcome {
        Whole,
        // A stream that did not reach its end, or no stream at all.
        CutShort,
        // Bytes after the end of a stream.
        GarbageAfterEnd,
        // Bytes that are no stream of the coding named.
        Broken,
        // A coding this decoder does not undo.
        UnknownCoding,
    };

    // The codings it undoes, as Accept-Encoding offers them.
    static constexpr const char *kAccepted = "gzip, deflate";

    // Takes each decoded piece in turn; false stops the decoding.
    using Sink = std::function<bool(std::string_view)>;

    // contentEncoding: the header's value, codings in the order they were
    // applied, separated by commas (several headers joined with commas).
    // "identity" and an empty value leave the bytes as they are.
    ContentDecoder(std::string_view contentEncoding, Sink sink);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder &) = delete;
    ContentDecoder &operator=(const ContentDecoder &) = delete;

    // The next bytes of the body. False once the decoding failed or the sink
    // stopped it; nothing more is decoded then.
    bool feed(std::string_view bytes);
    // After the last byte: whether what came was whole.
    Outcome finish();
    // Why it failed, in English, for the technical cause.
    std::string reason() const;

private:
    struct Stage;

    bool pass(std::size_t stage, std::string_view bytes);
    bool fail(Outcome outcome);

    // The outermost coding (the last applied) first.
    std::vector<std::unique_ptr<Stage>> m_stages;
    Sink m_sink;
    Outcome m_outcome = Outcome::Whole;
    bool m_stopped = false;
    std::string m_unknownCoding;
};

} // namespace core
