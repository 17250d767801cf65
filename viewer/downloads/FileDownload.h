#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <memory>

// A file the program fetches for its own use (the warnings, the national
// service's station list) through the downloader, as it fetches every
// reading: "<downloader> <address> W <file>", handed to no window and shown
// in no box, so that the downloader's proxy, User-Agent, cache and limits
// hold for it too. One at a time, and bounded in time: a downloader that
// takes longer is ended.
class FileDownload : public QObject
{
    Q_OBJECT
public:
    explicit FileDownload(QObject *parent = nullptr);
    // A downloader still under way is ended.
    ~FileDownload() override;

    // The downloader stops at maxBytes (it can only lower its own limit).
    // Nothing when a fetch is under way already.
    void start(const QString &downloaderPath, const QString &address, const QString &file, qint64 maxBytes);
    bool isRunning() const { return m_process != nullptr; }

    void setTimeLimitMs(int ms) { m_timeLimit.setInterval(ms); }

Q_SIGNALS:
    // The downloader wrote the file.
    void succeeded();
    // Why not, in Czech: the downloader's own words, or that it could not be
    // started, ended unexpectedly or took too long.
    void failed(const QString &reason);

private:
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onProcessError(QProcess::ProcessError error);
    void stop();
    void fail(const QString &reason);

    std::unique_ptr<QProcess> m_process;
    QTimer m_timeLimit;
    QString m_downloader;
    QString m_server;
};
