#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cstring>
#include <elf.h>
#include <optional>

namespace {

// The libraries an ELF program names as needed (DT_NEEDED), read from its
// dynamic section; nothing when the file is no 64-bit ELF program.
std::optional<QStringList> neededLibraries(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray image = file.readAll();
    const auto at = [&image](quint64 offset, quint64 size) {
        return offset + size <= quint64(image.size()) ? image.constData() + offset : nullptr;
    };
    Elf64_Ehdr header;
    if (!at(0, sizeof header))
        return std::nullopt;
    std::memcpy(&header, image.constData(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return std::nullopt;
    const auto section = [&](unsigned index) -> std::optional<Elf64_Shdr> {
        const char *bytes = at(header.e_shoff + quint64(index) * header.e_shentsize, sizeof(Elf64_Shdr));
        if (!bytes)
            return std::nullopt;
        Elf64_Shdr entry;
        std::memcpy(&entry, bytes, sizeof entry);
        return entry;
    };
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const auto dynamic = section(i);
        if (!dynamic || dynamic->sh_type != SHT_DYNAMIC)
            continue;
        const auto strings = section(dynamic->sh_link);
        if (!strings)
            return std::nullopt;
        QStringList needed;
        for (quint64 offset = 0; offset + sizeof(Elf64_Dyn) <= dynamic->sh_size; offset += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            const char *bytes = at(dynamic->sh_offset + offset, sizeof entry);
            if (!bytes)
                return std::nullopt;
            std::memcpy(&entry, bytes, sizeof entry);
            if (entry.d_tag == DT_NULL)
                break;
            if (entry.d_tag == DT_NEEDED && entry.d_un.d_val < strings->sh_size)
                needed.append(QString::fromUtf8(image.constData() + strings->sh_offset + entry.d_un.d_val));
        }
        return needed;
    }
    return QStringList();
}

// Every library the dynamic loader maps for the program, as ldd lists them.
std::optional<QStringList> loadedLibraries(const QString &path)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {path});
    if (!ldd.waitForFinished(30000) || ldd.exitStatus() != QProcess::NormalExit || ldd.exitCode() != 0)
        return std::nullopt;
    QStringList names;
    static const QRegularExpression firstWord(QStringLiteral(R"(^\s*(\S+))"), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &match : firstWord.globalMatch(QString::fromUtf8(ldd.readAllStandardOutput())))
        names.append(match.captured(1));
    return names;
}

QStringList qtLibraries(const QStringList &libraries)
{
    static const QRegularExpression qt(QStringLiteral(R"(libQt\d)"));
    return libraries.filter(qt);
}

} // namespace

// zdk starts for every update, and loading Qt would be most of its start-up:
// its main path runs on core, libcurl and sd-bus. Only zdk-box, which zdk
// becomes to show a box, loads Qt.
class tst_ZdkLibraries : public QObject
{
    Q_OBJECT
private slots:
    void qtOnlyWhereBoxesAreShown_data();
    void qtOnlyWhereBoxesAreShown();
};

void tst_ZdkLibraries::qtOnlyWhereBoxesAreShown_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("loadsQt");
    QTest::addColumn<QStringList>("needs");
    // Libraries it must not load, even through another one.
    QTest::addColumn<QStringList>("lacks");

    // The JSON parser and the shared C++ runtime it needs come with the
    // weather module alone, which zdk loads only for a source's document.
    QStringList weatherLibraries{"libsimdjson.so.14", "libstdc++.so.6"};
#ifdef __SANITIZE_ADDRESS__
    // Built with the address sanitizer, whose runtime needs the C++ runtime itself.
    weatherLibraries.removeAll(QStringLiteral("libstdc++.so.6"));
#endif
    QTest::newRow("zdk") << "zdk" << false << QStringList{"libcurl.so.4", "libsystemd.so.0"} << weatherLibraries;
    QTest::newRow("zdk-box") << "zdk-box" << true << QStringList{"libQt6Widgets.so.6"} << QStringList();
    QTest::newRow("zdk-weather.so") << "zdk-weather.so" << false << QStringList{"libsimdjson.so.14"}
                                    << QStringList{"libcurl.so.4", "libsystemd.so.0"};
}

void tst_ZdkLibraries::qtOnlyWhereBoxesAreShown()
{
    QFETCH(QString, program);
    QFETCH(bool, loadsQt);
    QFETCH(QStringList, needs);
    QFETCH(QStringList, lacks);
    const QString path = QStringLiteral(TEST_BIN_DIR "/") + program;

    const std::optional<QStringList> needed = neededLibraries(path);
    QVERIFY2(needed, "not a 64-bit ELF program");
    for (const QString &library : needs)
        QVERIFY2(needed->contains(library), qPrintable(needed->join(u' ')));
    QCOMPARE(!qtLibraries(*needed).isEmpty(), loadsQt);

    // What the libraries need in turn counts too.
    const std::optional<QStringList> loaded = loadedLibraries(path);
    QVERIFY(loaded);
    QVERIFY2(loaded->size() >= needed->size(), qPrintable(loaded->join(u' ')));
    QCOMPARE(!qtLibraries(*loaded).isEmpty(), loadsQt);
    if (!loadsQt)
        QCOMPARE(qtLibraries(*loaded), QStringList());
    for (const QString &library : lacks)
        QVERIFY2(!loaded->contains(library), qPrintable(loaded->join(u' ')));
}

QTEST_APPLESS_MAIN(tst_ZdkLibraries)
#include "tst_zdk_libraries.moc"
