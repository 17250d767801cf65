#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// When the desktop is told that the station has gone silent, and that it is
// back: once when no record has come for longer than the update period (an
// hour with periodic updates off) and an update has failed, and once when a
// record comes after that. Retries in between tell nothing.
class StationSilence
{
public:
    struct Notice
    {
        QString summary;
        QString body;
    };

    // Another station (its list name) is updated from now on; its silence counts from now.
    void chooseStation(const QString &name, qint64 nowMs);
    std::optional<Notice> updateFailed(qint64 nowMs, std::optional<qint64> periodSeconds, const QString &reason);
    // The reading's lines go into the notice that the station is back.
    std::optional<Notice> recordArrived(qint64 nowMs, const QString &reading = QString());

private:
    QString m_station;
    // The last record, or the choice of the station before any.
    std::optional<qint64> m_heardAtMs;
    bool m_told = false;
};
