#pragma once

#include "viewer/history/HistoryGraph.h"
#include "viewer/places/StationPlaces.h"
#include "viewer/warnings/WarningsSource.h"
#include "viewer/warnings/WarningsSummary.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

class QTimer;
class ToldWarnings;
class WarningsLine;

// The national service's warnings for the chosen station's place: the
// window's line, the tooltip's lines and the tray's mark (which the window
// passes on), the page "Výstrahy", and one desktop notification when a
// warning for the place appears or rises, and one when it ends or is
// cancelled (StationPlaces places the station, WarningsSource keeps the
// document). Another station chosen gets its place's warnings at once, from
// the document kept. It looks again every minute, as warnings begin and run out.
class Warnings : public QObject
{
    Q_OBJECT
public:
    // What the document's fetching reads of the settings.
    using Settings = WarningsSource::Settings;

    // The line is a control of the client area, which the window places.
    Warnings(Settings settings, StationPlaces *places, QWidget *client);
    ~Warnings() override;

    static QString pageAddress();
    WarningsLine *line() const { return m_line; }

    // The station at a list position (from 0, -1 for none) and its name.
    // Before start() it is only noted; after it, it is the user's choice,
    // whose warnings are before the user's eyes: they are not notified.
    void chooseStation(int position, const QString &name);
    // Once the settings are read and the first station chosen.
    void start();
    // The user asks for an update; the computer woke from sleep. The network
    // may not be back at once: a failure then tries again soon.
    void fetchNow();
    void setOffline(bool offline);

    const WarningsForPlace &chosenPlace() const { return m_state; }
    // For the tray's tooltip and the readings' one.
    const QStringList &toolTipLines() const { return m_toolTipLines; }
    std::optional<core::warnings::WarningLevel> trayMark() const;
    QByteArray drawPage(const GraphColours &colours) const;

Q_SIGNALS:
    // What the line, the tooltip, the mark or the page show has changed.
    void changed();
    // The line was clicked.
    void pageRequested();

private:
    void placeStation();
    void lookAgain();
    WarningsForPlace stateAt(core::warnings::Moment now) const;
    void tellDesktop(const WarningsForPlace &state, core::warnings::Moment now);
    const core::warnings::OrpMapReading &orpMap();

    StationPlaces *m_places;
    WarningsSource *m_source;
    WarningsLine *m_line;
    QTimer *m_everyMinute;
    std::unique_ptr<ToldWarnings> m_told;
    // Read when a place first needs it.
    std::optional<core::warnings::OrpMapReading> m_orpMap;

    int m_position = -1;
    QString m_station;
    StationPlaces::Answer m_place;
    std::optional<core::warnings::Orp> m_orp;
    bool m_started = false;
    // The user chose the station: its place's warnings, once known, are taken as told.
    bool m_choiceSeen = false;

    WarningsForPlace m_state;
    QStringList m_toolTipLines;
    std::optional<WarningsLineContent> m_lineContent;
};
