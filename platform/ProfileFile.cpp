#include "platform/ProfileFile.h"

#include "platform/Error.h"
#include "platform/IntegerText.h"
#include "platform/ProgramLayout.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qsizetype kMaxValueLength = 2047;

[[noreturn]] void failToWrite(const QString &path)
{
    throw Error(QStringLiteral("Unable to write to %1").arg(path));
}

// The file's lines as read, with what is needed to write it back alike.
struct IniText
{
    QStringList lines;
    TextEncoding encoding = TextEncoding::Utf8;
    QString lineBreak = QStringLiteral("\n");
    bool endsWithBreak = true;
};

// Opens the file when it is a regular file within the size, without blocking
// on a pipe, whose open alone would wait for a writer. A missing file is no
// problem and stays closed.
FileProblem openRegularFile(const QString &path, qint64 maxBytes, QFile &file)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileProblem::None : FileProblem::Unreadable;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileProblem::Unreadable;
    }
    if (!S_ISREG(info.st_mode))
        return FileProblem::NotRegular;
    return info.st_size > maxBytes ? FileProblem::TooLarge : FileProblem::None;
}

QByteArray readRegularFile(const QString &path, qint64 maxBytes, FileProblem *problem)
{
    QFile file;
    *problem = openRegularFile(path, maxBytes, file);
    if (*problem != FileProblem::None || !file.isOpen())
        return {};
    // A file that grows while it is read is taken up to the size.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        *problem = FileProblem::TooLarge;
        return {};
    }
    return bytes;
}

// A missing file reads as empty; one that exists but is not read is reported
// through `problem`, so that a write never replaces it blindly.
IniText readIni(const QString &path, qint64 maxBytes, FileProblem *problem)
{
    IniText ini;
    const QByteArray bytes = readRegularFile(path, maxBytes, problem);
    if (*problem != FileProblem::None)
        return ini;
    ini.encoding = detectEncoding(bytes);
    QString text = decode(bytes, ini.encoding);
    if (text.contains(u"\r\n"))
        ini.lineBreak = QStringLiteral("\r\n");
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ini.endsWithBreak = text.isEmpty() || text.endsWith(u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (!text.isEmpty())
        ini.lines = text.split(u'\n');
    return ini;
}

std::optional<QString> sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

bool isComment(const QString &line)
{
    return line.trimmed().startsWith(u';');
}

std::optional<QString> keyName(const QString &line)
{
    if (isComment(line))
        return std::nullopt;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return line.left(equals).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section's lines are: the header line and one past its last line.
struct SectionSpan
{
    qsizetype header = -1;
    qsizetype end = -1;
};

SectionSpan findSection(const QStringList &lines, const QString &section)
{
    SectionSpan span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (!name)
            continue;
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (sameName(*name, section))
            span.header = i;
    }
    if (span.header >= 0)
        span.end = lines.size();
    return span;
}

qsizetype findKey(const QStringList &lines, const SectionSpan &span, const QString &key)
{
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const auto name = keyName(lines[i]);
        if (name && sameName(*name, key))
            return i;
    }
    return -1;
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QString valueOf(const QString &line)
{
    return unquoted(line.mid(line.indexOf(u'=') + 1).trimmed()).left(kMaxValueLength);
}

std::optional<QString> readValue(const QString &path, qint64 maxBytes, const QString &section, const QString &key)
{
    FileProblem problem = FileProblem::None;
    const IniText ini = readIni(path, maxBytes, &problem);
    const SectionSpan span = findSection(ini.lines, section);
    if (span.header < 0)
        return std::nullopt;
    const qsizetype line = findKey(ini.lines, span, key);
    if (line < 0)
        return std::nullopt;
    return valueOf(ini.lines[line]);
}

void setValue(QStringList &lines, const QString &section, const QString &key, const QString &value)
{
    const QString entry = key + u'=' + value;
    const SectionSpan span = findSection(lines, section);
    if (span.header < 0) {
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(entry);
        return;
    }
    const qsizetype line = findKey(lines, span, key);
    if (line >= 0) {
        lines[line] = entry;
        return;
    }
    // After the section's last non-blank line, so that a blank line before
    // the next section stays where it was.
    qsizetype insertAt = span.end;
    while (insertAt > span.header + 1 && lines[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    lines.insert(insertAt, entry);
}

void writeIni(const QString &path, const IniText &ini)
{
    QString text = ini.lines.join(ini.lineBreak);
    if (ini.endsWithBreak)
        text += ini.lineBreak;
    // A text the file's code page cannot hold would be lost, and code-page
    // bytes that happen to form UTF-8 would read back as other letters: such
    // a file moves to UTF-8.
    TextEncoding encoding = canEncode(text, ini.encoding) ? ini.encoding : TextEncoding::Utf8;
    if (encoding == TextEncoding::Windows1250 && detectEncoding(encode(text, encoding)) == TextEncoding::Utf8)
        encoding = TextEncoding::Utf8;

    // A full disk shows only when the buffer is flushed: check every step, so
    // that the old file stays when the new one could not be written whole.
    const QByteArray bytes = encode(text, encoding);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        failToWrite(path);
    }
    if (!file.commit())
        failToWrite(path);
}

} // namespace

ProfileFile::ProfileFile(QString path, qint64 maxBytes) : m_path(std::move(path)), m_maxBytes(maxBytes) {}

FileProblem ProfileFile::problem() const
{
    QFile file;
    return openRegularFile(m_path, m_maxBytes, file);
}

QString ProfileFile::readString(const QString &section, const QString &key, const QString &fallback) const
{
    return readValue(m_path, m_maxBytes, section, key).value_or(fallback.left(kMaxValueLength));
}

int ProfileFile::readInteger(const QString &section, const QString &key, int fallback) const
{
    const auto value = readValue(m_path, m_maxBytes, section, key);
    return value ? StrToIntDef(*value, fallback) : fallback;
}

ProfileSection ProfileFile::readSection(const QString &section) const
{
    FileProblem problem = FileProblem::None;
    const IniText ini = readIni(m_path, m_maxBytes, &problem);
    const SectionSpan span = findSection(ini.lines, section);
    QHash<QString, QString> values;
    for (qsizetype i = span.header + 1; span.header >= 0 && i < span.end; ++i) {
        // The first of keys that differ only in case counts, as for a single read.
        if (const auto name = keyName(ini.lines[i]); name && !values.contains(name->toCaseFolded()))
            values.insert(name->toCaseFolded(), valueOf(ini.lines[i]));
    }
    return ProfileSection(std::move(values));
}

QString ProfileSection::readString(const QString &key, const QString &fallback) const
{
    return m_values.value(key.toCaseFolded(), fallback.left(kMaxValueLength));
}

bool ProfileFile::readBool(const QString &section, const QString &key, bool fallback) const
{
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    FileProblem problem = FileProblem::None;
    IniText ini = readIni(m_path, m_maxBytes, &problem);
    if (problem != FileProblem::None)
        failToWrite(m_path);
    setValue(ini.lines, section, key, value);
    writeIni(m_path, ini);
}

void ProfileFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void ProfileFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString settingsFilePath()
{
    return ProgramLayout::current().settingsFile();
}

} // namespace platform
