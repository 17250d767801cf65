#include "viewer/downloads/FileDownload.h"

#include "core/Limits.h"
#include "platform/Shell.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QUrl>

namespace {

// What the downloader's exit status 3 means; it says nothing itself then.
constexpr int kRefusedStatus = 3;

QString quoted(const QString &text)
{
    return u'„' + text + u'“';
}

// The downloader's first line on standard error, without its "ZDK: ".
QString downloaderSays(const QByteArray &errorOutput)
{
    QString said = QString::fromLocal8Bit(errorOutput).section(u'\n', 0, 0).trimmed();
    if (said.startsWith(QStringLiteral("ZDK:")))
        said = said.mid(4).trimmed();
    return said;
}

} // namespace

FileDownload::FileDownload(QObject *parent) : QObject(parent)
{
    m_timeLimit.setSingleShot(true);
    // The downloader's whole fetch and a little more, so that its own message
    // on a time-out comes first.
    m_timeLimit.setInterval(core::limits::kConnectMs + core::limits::kTransferMs);
    connect(&m_timeLimit, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("Stahování trvalo déle než %1 s a bylo ukončeno.")
                 .arg((m_timeLimit.interval() + 999) / 1000));
    });
}

FileDownload::~FileDownload()
{
    stop();
}

void FileDownload::start(const QString &downloaderPath, const QString &address, const QString &file, qint64 maxBytes)
{
    if (isRunning())
        return;
    m_downloader = platform::resolveProgram(downloaderPath);
    m_server = QUrl(address).host();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OVZDUSAK2_RECIPIENT"), QStringLiteral("none"));
    environment.insert(QStringLiteral("ZDK_FILE_LIMIT_BYTES"), QString::number(maxBytes));

    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(environment);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    connect(m_process.get(), &QProcess::finished, this, &FileDownload::onFinished);
    connect(m_process.get(), &QProcess::errorOccurred, this, &FileDownload::onProcessError);
    m_timeLimit.start();
    m_process->start(m_downloader, {address, QStringLiteral("W"), file});
}

// Ends the downloader, if it still runs, and collects it. The process object
// goes later: this may run inside one of its own signals.
void FileDownload::stop()
{
    m_timeLimit.stop();
    if (!m_process)
        return;
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished();
    }
    m_process.release()->deleteLater();
}

void FileDownload::fail(const QString &reason)
{
    stop();
    emit failed(reason);
}

void FileDownload::onProcessError(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart)
        return;
    fail(QFileInfo::exists(m_downloader)
             ? QStringLiteral("Program pro stahování %1 nelze spustit: %2.")
                   .arg(quoted(m_downloader), m_process->errorString())
             : QStringLiteral("Program pro stahování %1 nebyl nalezen.").arg(quoted(m_downloader)));
}

void FileDownload::onFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (exitStatus != QProcess::NormalExit) {
        fail(QStringLiteral("Program pro stahování %1 skončil neočekávaně.").arg(quoted(m_downloader)));
        return;
    }
    if (exitCode != 0) {
        const QString said = downloaderSays(m_process->readAllStandardError());
        if (!said.isEmpty())
            fail(said);
        else if (exitCode == kRefusedStatus)
            fail(QStringLiteral("Server %1 odpověděl chybovým stavem HTTP.").arg(m_server));
        else
            fail(QStringLiteral("ZDK skončil se stavem %1.").arg(exitCode));
        return;
    }
    stop();
    emit succeeded();
}
