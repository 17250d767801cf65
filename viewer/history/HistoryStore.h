#pragma once

#include "viewer/reading/Reading.h"

#include <QHash>
#include <QList>
#include <QString>

// Every reading received, with its time, in one SQLite file. A store that
// cannot be opened or written (locked, corrupt, not writable) never stops the
// program: the problem goes to stderr once, and again only after writing has
// worked in between. Readings older than the time kept are dropped.
class HistoryStore
{
public:
    static constexpr int kKeepDays = 365;

    explicit HistoryStore(QString path = defaultPath(), int keepDays = kKeepDays);
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    // historie.sqlite in the user's data folder for the program.
    static QString defaultPath();
    const QString &path() const { return m_path; }

    // Keeps one reading in a transaction of its own; false when it was not kept.
    bool add(const Reading &reading);

    // The readings of one station from a moment on (all of them when the moment
    // is not valid), oldest first. Throws platform::Error when the file cannot be read.
    QList<Reading> readings(const QString &station, const QDateTime &from = {});
    // The station of the newest reading; empty when there is none.
    QString newestStation();

private:
    void open();
    void prune(qint64 nowMs);
    qint64 stationId(const QString &station);
    void report(const QString &problem);

    QString m_path;
    int m_keepDays;
    QString m_connection;
    bool m_open = false;
    bool m_reported = false;
    qint64 m_prunedAtMs = 0;
    QHash<QString, qint64> m_stationIds;
};
