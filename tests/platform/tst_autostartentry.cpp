#include "platform/AutostartEntry.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace platform;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a session's desktop tools make of an entry.
QProcess::ExitStatus runTool(QProcess &tool, const QString &program, const QStringList &arguments)
{
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000))
        return QProcess::CrashExit;
    return tool.exitStatus();
}

} // namespace

// The user's autostart entry, written into a private XDG_CONFIG_HOME and read
// back by the desktop's own tools: desktop-file-validate checks it, and GLib's
// launcher (gio launch, as sessions start autostart entries) runs it.
class tst_AutostartEntry : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void writtenEntryStartsTheProgram_data();
    void writtenEntryStartsTheProgram();
    void existsAfterWriteUntilRemoved();
    void failuresNameTheEntry();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_AutostartEntry::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());
}

void tst_AutostartEntry::cleanup()
{
    m_dir.reset();
}

// Program folders named as users name them; each character here means
// something to a launcher unless it is quoted and escaped.
void tst_AutostartEntry::writtenEntryStartsTheProgram_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain") << "programs" << QStringList{"--minimized"};
    QTest::newRow("blanks") << "my programs/Ovzdušák 2" << QStringList{"--minimized"};
    QTest::newRow("quotes and dollar") << "a \"b\" 'c' $HOME `x`" << QStringList{"--minimized"};
    QTest::newRow("backslash and shell signs") << "back \\ slash;&|<>~*?#()" << QStringList{"50%", "a\\b"};
    QTest::newRow("empty argument") << "programs" << QStringList{"", "--minimized"};
}

void tst_AutostartEntry::writtenEntryStartsTheProgram()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, arguments);
    const QString programFolder = path(QStringLiteral("bin/") + folder);
    const QString workingFolder = path(QStringLiteral("work/") + folder);
    QVERIFY(QDir().mkpath(programFolder));
    QVERIFY(QDir().mkpath(workingFolder));
    // The program notes where it runs and each argument it got, one a line.
    const QString program = programFolder + QStringLiteral("/ovzdusak2");
    const QString log = path(QStringLiteral("started.log"));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$STARTED_LOG.part\"\n"
                 "mv \"$STARTED_LOG.part\" \"$STARTED_LOG\"\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const AutostartEntry entry(QStringLiteral("org.example.test"));
    entry.write({QStringLiteral("Ovzdušák2"), QStringLiteral("ovzdusak2"), program, arguments, workingFolder});
    QCOMPARE(entry.path(), path(QStringLiteral("config/autostart/org.example.test.desktop")));

    QProcess validator;
    QCOMPARE(runTool(validator, QStringLiteral("desktop-file-validate"), {entry.path()}), QProcess::NormalExit);
    QVERIFY2(validator.exitCode() == 0, validator.readAll().constData());

    QProcess launcher;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("STARTED_LOG"), log);
    launcher.setProcessEnvironment(environment);
    QCOMPARE(runTool(launcher, QStringLiteral("gio"), {QStringLiteral("launch"), entry.path()}), QProcess::NormalExit);
    QVERIFY2(launcher.exitCode() == 0, launcher.readAll().constData());

    QString expected = workingFolder + u'\n';
    for (const QString &argument : arguments)
        expected += u'[' + argument + QStringLiteral("]\n");
    QTRY_COMPARE(QString::fromUtf8(contents(log)), expected);

    // A program removed since is not started: the launcher refuses the entry.
    QVERIFY(QFile::remove(log));
    QVERIFY(QFile::remove(program));
    QProcess refused;
    refused.setProcessEnvironment(environment);
    QCOMPARE(runTool(refused, QStringLiteral("gio"), {QStringLiteral("launch"), entry.path()}), QProcess::NormalExit);
    QVERIFY2(refused.exitCode() != 0, refused.readAll().constData());
    QVERIFY(!QFile::exists(log));
}

void tst_AutostartEntry::existsAfterWriteUntilRemoved()
{
    const AutostartEntry entry(QStringLiteral("org.example.test"));
    QVERIFY(!entry.exists());
    entry.remove();

    entry.write({QStringLiteral("Ovzdušák2"),
                 QStringLiteral("ovzdusak2"),
                 QStringLiteral("/usr/bin/ovzdusak2"),
                 {QStringLiteral("--minimized")},
                 QString()});
    QVERIFY(entry.exists());
    const QByteArray text = contents(entry.path());
    QVERIFY2(text.contains("\nExec=/usr/bin/ovzdusak2 --minimized\n"), text.constData());
    QVERIFY2(text.contains("\nName=Ovzdušák2\n"), text.constData());
    QVERIFY2(!text.contains("\nPath="), text.constData());

    entry.remove();
    QVERIFY(!entry.exists());
    QVERIFY(!QFile::exists(entry.path()));
}

void tst_AutostartEntry::failuresNameTheEntry()
{
    const AutostartEntry entry(QStringLiteral("org.example.test"));
    const AutostartEntry::Launch launch{QStringLiteral("Ovzdušák2"),
                                        QStringLiteral("ovzdusak2"),
                                        QStringLiteral("/usr/bin/ovzdusak2"),
                                        {},
                                        QString()};

    // A file where the autostart folder goes.
    QVERIFY(QDir().mkpath(path(QStringLiteral("config"))));
    QFile blocker(path(QStringLiteral("config/autostart")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        entry.write(launch);
        QFAIL("the entry was written through a file");
    } catch (const Error &error) {
        QVERIFY2(error.message().startsWith(QStringLiteral("Unable to write to %1: ").arg(entry.path())),
                 qPrintable(error.message()));
    }
    QVERIFY(!entry.exists());

    // A folder, not empty, where the entry goes.
    QVERIFY(blocker.remove());
    QVERIFY(QDir().mkpath(entry.path() + QStringLiteral("/inside")));
    try {
        entry.remove();
        QFAIL("a folder was taken for the entry");
    } catch (const Error &error) {
        QVERIFY2(error.message().startsWith(QStringLiteral("Unable to remove %1: ").arg(entry.path())),
                 qPrintable(error.message()));
    }
}

QTEST_GUILESS_MAIN(tst_AutostartEntry)
#include "tst_autostartentry.moc"
