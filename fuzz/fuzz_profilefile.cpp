// The profile file: any file content reads without harm, the typed readers
// agree with the string reader, and a value written is the value read back
// whenever the profile rules can hold it (one line, no outer blanks or quotes).
#include "FuzzInput.h"

#include "platform/IntegerText.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

const QString &filePath()
{
    // One folder per process, kept for the whole run; each input overwrites the file.
    static QTemporaryDir folder;
    static const QString path = folder.path() + QStringLiteral("/fuzz.ini");
    return path;
}

bool hasOuterQuote(const QString &value)
{
    return !value.isEmpty() && (value.front() == u'"' || value.front() == u'\'' || value.back() == u'"'
                                || value.back() == u'\'');
}

bool holdsAsValue(const QString &value)
{
    return value.size() <= 2047 && !value.contains(u'\n') && !value.contains(u'\r') && value == value.trimmed()
        && !hasOuterQuote(value);
}

// Names the writer can store as they are: on one line, without outer blanks,
// and not readable as a comment, a section header or a key with another name.
bool holdsAsKey(const QString &key)
{
    return !key.isEmpty() && !key.contains(u'\n') && !key.contains(u'\r') && !key.contains(u'=') && key == key.trimmed()
        && !key.startsWith(u';') && !key.startsWith(u'[');
}

bool holdsAsSection(const QString &section)
{
    return !section.contains(u'\n') && !section.contains(u'\r') && !section.contains(u']') && section == section.trimmed();
}

void checkTypedReaders(const platform::ProfileFile &file, const QString &section, const QString &key)
{
    const QString missing = QStringLiteral("\x01missing");
    const QString text = file.readString(section, key, missing);
    const int integer = file.readInteger(section, key, 4711);
    if (text == missing) {
        FUZZ_CHECK(integer == 4711);
        FUZZ_CHECK(file.readBool(section, key, true) && !file.readBool(section, key, false));
    } else {
        FUZZ_CHECK(text.size() <= 2047);
        FUZZ_CHECK(integer == platform::StrToIntDef(text, 4711));
        FUZZ_CHECK(file.readBool(section, key, false) == (platform::StrToIntDef(text, 0) != 0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QString section = QString::fromUtf8(input.bytes(16));
    const QString key = QString::fromUtf8(input.bytes(16));
    const QString value = QString::fromUtf8(input.bytes(64));
    const QByteArray content = input.rest();

    QFile file(filePath());
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(content) == content.size());
    file.close();

    platform::ProfileFile profile(filePath());
    checkTypedReaders(profile, section, key);
    checkTypedReaders(profile, QStringLiteral("Main"), QStringLiteral("OvzInt"));
    checkTypedReaders(profile, QStringLiteral("MAIN"), QStringLiteral("Cesta"));
    checkTypedReaders(profile, QString(), QString());

    if (!holdsAsSection(section) || !holdsAsKey(key) || !holdsAsValue(value))
        return 0;
    profile.writeString(section, key, value);
    FUZZ_CHECK(profile.readString(section, key, QStringLiteral("\x01missing")) == value);
    checkTypedReaders(profile, section, key);
    return 0;
}
