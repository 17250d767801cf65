#pragma once

#include "viewer/forecast/StationPlace.h"
#include "viewer/program/ListFiles.h"
#include "viewer/stations/PlaceSearch.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Přidat stanici": finds a place by its name and adds it to the station list
// as "poloha:<latitude>,<longitude>", so that a user needs no file editor to
// get the weather of a town. The places found show their district and region;
// a name that another place found or a station of the list has too gets the
// district. A place the list has already is not added again. The search runs
// through the downloader (PlaceSearch); Esc and "Zavřít" close the dialog and
// end a search under way.
class AddStationDialog : public QDialog
{
    Q_OBJECT
public:
    AddStationDialog(const QString &downloaderPath, const QString &stationListPath, QWidget *parent = nullptr);

Q_SIGNALS:
    // A station was added as the list's entry at this position (from 0), or
    // the place chosen is the one of the station there already: the window
    // chooses it.
    void stationAdded(int position, const QString &name);

private:
    void createControls();
    void startSearch();
    void showPlaces(const QList<core::weather::Place> &places);
    void showProblem(const QString &message);
    void showStatus(const QString &text);
    void addChosenPlace();
    // The name the place found at this row of the list gets in the station list.
    QString newStationName(int row, const QList<ListEntry> &stations) const;
    // The position of the first station within about 100 m of the place, or -1.
    int stationAt(const StationPlace &place, const QList<ListEntry> &stations) const;
    void updateButtons();

    QString m_downloaderPath;
    QString m_stationListPath;
    PlaceSearch m_search;
    QList<core::weather::Place> m_places;

    QLabel *m_introLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QPushButton *m_searchButton = nullptr;
    QListWidget *m_placeList = nullptr;
    QLabel *m_statusLabel = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};
