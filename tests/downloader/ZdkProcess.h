#pragma once

// Runs the real downloader as a process. The settings file is read beside the
// executable, so each test gets a private copy of it, with the box program
// and the weather module that go beside it, in a folder of its own.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ZdkCopy
{
public:
    ZdkCopy()
    {
        if (m_dir.isValid())
            m_copied = QFile::copy(QStringLiteral(TEST_BIN_DIR "/zdk"), program())
                && QFile::copy(QStringLiteral(TEST_BIN_DIR "/zdk-box"), m_dir.filePath(QStringLiteral("zdk-box")))
                && QFile::copy(QStringLiteral(TEST_BIN_DIR "/zdk-weather.so"),
                               m_dir.filePath(QStringLiteral("zdk-weather.so")));
    }

    bool isValid() const { return m_dir.isValid() && m_copied; }
    QString folder() const { return m_dir.path(); }
    QString program() const { return m_dir.filePath(QStringLiteral("zdk")); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Section "Main" with the given keys, in UTF-8.
    bool writeSettings(const QList<QPair<QString, QString>> &keys) const
    {
        QByteArray text = "[Main]\n";
        for (const auto &[key, value] : keys)
            text += key.toUtf8() + '=' + value.toUtf8() + '\n';
        return writeSettingsText(text);
    }

    bool writeSettingsText(const QByteArray &text) const
    {
        QFile file(settingsPath());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
    }

    void removeSettings() const { QFile::remove(settingsPath()); }
    QString settingsPath() const { return program() + QStringLiteral(".ini"); }

private:
    QTemporaryDir m_dir;
    bool m_copied = false;
};

struct ZdkRun
{
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// No graphical session and no proxy from the environment: what is left to
// decide where the body goes is the command line and the settings file.
inline QProcessEnvironment environmentWithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "http_proxy", "HTTP_PROXY", "https_proxy",
                             "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

inline QProcessEnvironment environmentWithDisplay()
{
    QProcessEnvironment environment = environmentWithoutDisplay();
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"}) {
        if (system.contains(QString::fromLatin1(name)))
            environment.insert(QString::fromLatin1(name), system.value(QString::fromLatin1(name)));
    }
    return environment;
}

inline void startZdk(QProcess &process, const ZdkCopy &zdk, const QStringList &arguments,
                     const QProcessEnvironment &environment, const QString &workingDirectory = {})
{
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory.isEmpty() ? zdk.folder() : workingDirectory);
    process.start(zdk.program(), arguments);
}

inline ZdkRun runZdk(const ZdkCopy &zdk, const QStringList &arguments,
                     const QProcessEnvironment &environment = environmentWithoutDisplay(),
                     const QString &workingDirectory = {})
{
    QProcess process;
    startZdk(process, zdk, arguments, environment, workingDirectory);
    ZdkRun run;
    // A safety net only: every run here ends by itself well before it.
    run.finished = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
