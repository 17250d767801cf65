#include "core/profile/ProfileFile.h"

#include "core/Error.h"
#include "core/files/AtomicFile.h"
#include "core/text/IntegerText.h"
#include "core/text/TextCodec.h"
#include "core/text/Unicode.h"

#include <optional>
#include <vector>

namespace core {

namespace {

constexpr std::size_t kMaxValueLength = 2047;

[[noreturn]] void failToWrite(const std::string &path)
{
    throw Error("Unable to write to " + path);
}

// The file's lines as read, with what is needed to write it back alike.
struct IniText
{
    std::vector<std::string> lines;
    TextEncoding encoding = TextEncoding::Utf8;
    std::string lineBreak = "\n";
    bool endsWithBreak = true;
};

std::string replacedAll(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A missing file reads as empty; one that exists but is not read is reported
// through `problem`, so that a write never replaces it blindly.
IniText readIni(const std::string &path, std::int64_t maxBytes, FileProblem *problem)
{
    IniText ini;
    const std::string bytes = readRegularFile(path, maxBytes, problem);
    if (*problem != FileProblem::None)
        return ini;
    ini.encoding = detectEncoding(bytes);
    std::string text = decode(bytes, ini.encoding);
    if (text.find("\r\n") != std::string::npos)
        ini.lineBreak = "\r\n";
    text = replacedAll(std::move(text), "\r\n", "\n");
    ini.endsWithBreak = text.empty() || text.back() == '\n';
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (text.empty())
        return ini;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        ini.lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    ini.lines.push_back(text.substr(start));
    return ini;
}

std::optional<std::string_view> sectionName(std::string_view line)
{
    const std::string_view trimmed = unicode::trimmed(line);
    if (trimmed.empty() || trimmed.front() != '[')
        return std::nullopt;
    const std::size_t close = trimmed.find(']');
    return unicode::trimmed(close == std::string_view::npos ? trimmed.substr(1) : trimmed.substr(1, close - 1));
}

bool isComment(std::string_view line)
{
    const std::string_view trimmed = unicode::trimmed(line);
    return !trimmed.empty() && trimmed.front() == ';';
}

std::optional<std::string_view> keyName(std::string_view line)
{
    if (isComment(line))
        return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return unicode::trimmed(line.substr(0, equals));
}

// Where a section's lines are: the header line and one past its last line.
struct SectionSpan
{
    std::size_t header = std::string::npos;
    std::size_t end = std::string::npos;
    bool found() const { return header != std::string::npos; }
};

SectionSpan findSection(const std::vector<std::string> &lines, std::string_view section)
{
    SectionSpan span;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (!name)
            continue;
        if (span.found()) {
            span.end = i;
            return span;
        }
        if (unicode::equalIgnoringCase(*name, section))
            span.header = i;
    }
    if (span.found())
        span.end = lines.size();
    return span;
}

std::optional<std::size_t> findKey(const std::vector<std::string> &lines, const SectionSpan &span,
                                   std::string_view key)
{
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        const auto name = keyName(lines[i]);
        if (name && unicode::equalIgnoringCase(*name, key))
            return i;
    }
    return std::nullopt;
}

std::string_view unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string valueOf(std::string_view line)
{
    return unicode::leftUtf16(unquoted(unicode::trimmed(line.substr(line.find('=') + 1))), kMaxValueLength);
}

std::optional<std::string> readValue(const std::string &path, std::int64_t maxBytes, std::string_view section,
                                     std::string_view key)
{
    FileProblem problem = FileProblem::None;
    const IniText ini = readIni(path, maxBytes, &problem);
    const SectionSpan span = findSection(ini.lines, section);
    if (!span.found())
        return std::nullopt;
    const auto line = findKey(ini.lines, span, key);
    if (!line)
        return std::nullopt;
    return valueOf(ini.lines[*line]);
}

void setValue(std::vector<std::string> &lines, std::string_view section, std::string_view key,
              std::string_view value)
{
    const std::string entry = std::string(key) + '=' + std::string(value);
    const SectionSpan span = findSection(lines, section);
    if (!span.found()) {
        if (!lines.empty() && !unicode::trimmed(lines.back()).empty())
            lines.emplace_back();
        lines.push_back('[' + std::string(section) + ']');
        lines.push_back(entry);
        return;
    }
    if (const auto line = findKey(lines, span, key)) {
        lines[*line] = entry;
        return;
    }
    // After the section's last non-blank line, so that a blank line before
    // the next section stays where it was.
    std::size_t insertAt = span.end;
    while (insertAt > span.header + 1 && unicode::trimmed(lines[insertAt - 1]).empty())
        --insertAt;
    lines.insert(lines.begin() + std::ptrdiff_t(insertAt), entry);
}

void writeIni(const std::string &path, const IniText &ini)
{
    std::string text;
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        if (i > 0)
            text += ini.lineBreak;
        text += ini.lines[i];
    }
    if (ini.endsWithBreak)
        text += ini.lineBreak;
    // A text the file's code page cannot hold would be lost, and code-page
    // bytes that happen to form UTF-8 would read back as other letters: such
    // a file moves to UTF-8.
    TextEncoding encoding = canEncode(text, ini.encoding) ? ini.encoding : TextEncoding::Utf8;
    if (encoding == TextEncoding::Windows1250 && detectEncoding(encode(text, encoding)) == TextEncoding::Utf8)
        encoding = TextEncoding::Utf8;
    if (!replaceFile(path, encode(text, encoding)))
        failToWrite(path);
}

} // namespace

ProfileFile::ProfileFile(std::string path, std::int64_t maxBytes) : m_path(std::move(path)), m_maxBytes(maxBytes) {}

FileProblem ProfileFile::problem() const
{
    return regularFileProblem(m_path, m_maxBytes);
}

std::string ProfileFile::readString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    if (auto value = readValue(m_path, m_maxBytes, section, key))
        return *std::move(value);
    return unicode::leftUtf16(fallback, kMaxValueLength);
}

int ProfileFile::readInteger(std::string_view section, std::string_view key, int fallback) const
{
    const auto value = readValue(m_path, m_maxBytes, section, key);
    return value ? StrToIntDef(*value, fallback) : fallback;
}

bool ProfileFile::readBool(std::string_view section, std::string_view key, bool fallback) const
{
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

ProfileSection ProfileFile::readSection(std::string_view section) const
{
    FileProblem problem = FileProblem::None;
    const IniText ini = readIni(m_path, m_maxBytes, &problem);
    const SectionSpan span = findSection(ini.lines, section);
    std::unordered_map<std::string, std::string> values;
    for (std::size_t i = span.header + 1; span.found() && i < span.end; ++i) {
        // The first of keys that differ only in case counts, as for a single read.
        if (const auto name = keyName(ini.lines[i]))
            values.try_emplace(unicode::foldedCase(*name), valueOf(ini.lines[i]));
    }
    return ProfileSection(std::move(values));
}

std::string ProfileSection::readString(std::string_view key, std::string_view fallback) const
{
    const auto found = m_values.find(unicode::foldedCase(key));
    return found != m_values.end() ? found->second : unicode::leftUtf16(fallback, kMaxValueLength);
}

void ProfileFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    FileProblem problem = FileProblem::None;
    IniText ini = readIni(m_path, m_maxBytes, &problem);
    if (problem != FileProblem::None)
        failToWrite(m_path);
    setValue(ini.lines, section, key, value);
    writeIni(m_path, ini);
}

void ProfileFile::writeInteger(std::string_view section, std::string_view key, int value)
{
    writeString(section, key, std::to_string(value));
}

void ProfileFile::writeBool(std::string_view section, std::string_view key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}

} // namespace core
