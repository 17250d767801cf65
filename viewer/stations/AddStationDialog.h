#pragma once

#include "viewer/stations/PlaceSearch.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Přidat stanici": finds a place by its name and adds it to the station list
// as "poloha:<latitude>,<longitude>", so that a user needs no file editor to
// get the weather of a town. The search runs through the downloader
// (PlaceSearch); Esc and "Zavřít" close the dialog and end a search under way.
class AddStationDialog : public QDialog
{
    Q_OBJECT
public:
    AddStationDialog(const QString &downloaderPath, const QString &stationListPath, QWidget *parent = nullptr);

Q_SIGNALS:
    // A station was added as the list's entry at this position (from 0).
    void stationAdded(int position, const QString &name);

private:
    void createControls();
    void startSearch();
    void showPlaces(const QList<core::weather::Place> &places);
    void showProblem(const QString &message);
    void showStatus(const QString &text);
    void addChosenPlace();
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
