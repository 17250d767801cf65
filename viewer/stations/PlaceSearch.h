#pragma once

#include "core/weather/GeocodingJson.h"

#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <memory>

class QTemporaryDir;

// A search for places by name. The downloader does the fetching, as for every
// reading: the search runs "<downloader> <place-search address> W <file>" in a
// temporary folder, with the address its settings file gives (see
// downloaderAddressTemplates), and reads the places from that file. A search
// takes at most a time limit; then its downloader is ended.
class PlaceSearch : public QObject
{
    Q_OBJECT
public:
    explicit PlaceSearch(QObject *parent = nullptr);
    // A downloader still under way is ended.
    ~PlaceSearch() override;

    // A search still under way is given up first, without a signal.
    void start(const QString &downloaderPath, const QString &name);
    void cancel();
    bool isRunning() const { return m_process != nullptr; }

    void setTimeLimitMs(int ms) { m_timeLimit.setInterval(ms); }

Q_SIGNALS:
    // The places found, in the service's order; never empty.
    void placesFound(const QList<core::weather::Place> &places);
    // One Czech sentence on why no place came: nothing found, no connection,
    // the service refused or sent no list of places, the downloader is
    // missing, failed or took too long. The downloader's own lines go to stderr.
    void failed(const QString &message);

private:
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onProcessError(QProcess::ProcessError error);
    void onTimedOut();
    void readAnswer();
    void stop();
    void fail(const QString &message);

    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QTemporaryDir> m_folder;
    QTimer m_timeLimit;
    QString m_name;
    QString m_downloader;
    QString m_server;
};
