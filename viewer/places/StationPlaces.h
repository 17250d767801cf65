#pragma once

#include "viewer/forecast/StationPlace.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class FileDownload;

// Where the stations of the list lie, for every part that shows something for
// a place (the warnings; the forecast page and the radar can ask it too).
// For any entry of the list, in this order: its own key nP=<latitude>,<longitude>;
// what its parameters say (placeOfStation: poloha:, an airport of metar:);
// for a chmu: station, the national service's station list. That list is
// fetched through the downloader into the program's cache, at most once a
// day (an hour after a failed try), and read from there at the next start.
class StationPlaces : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        std::function<QString()> downloader;
        std::function<bool()> offline;
    };

    struct Answer
    {
        std::optional<StationPlace> place;
        // Without a place: why, in Czech.
        QString unknownBecause;
    };

    StationPlaces(Settings settings, QObject *parent = nullptr);
    ~StationPlaces() override;

    // The station at a position of the station list (from 0), read afresh.
    Answer placeOf(int position);
    // The same for an entry's place key (nP) and parameters (nC).
    Answer placeOf(const QString &placeKey, const QString &parameters);

Q_SIGNALS:
    // The national service's station list came: a place asked for before may be known now.
    void placesChanged();

private:
    Answer nationalStationPlace(const QString &id);
    void readKeptList();
    bool listIsDue() const;
    void fetchList();
    void onListFetched();
    void onListFailed(const QString &reason);

    Settings m_settings;
    FileDownload *m_download;
    bool m_keptListRead = false;
    QHash<QString, StationPlace> m_nationalStations;
    // The UTC day the kept list came on.
    std::optional<std::chrono::sys_days> m_listDay;
    std::optional<qint64> m_failedAtMs;
    QString m_listProblem;
};
