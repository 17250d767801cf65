#pragma once

#include <QFrame>
#include <QStringList>

class QGroupBox;
class QLabel;
class NumberEdit;
class QToolButton;

namespace platform {
class ElidingComboBox;
class UpDown;
} // namespace platform

// The strip across the top of the window: the three interval edits, the
// station and page lists, the update button (showing the station's name) and
// the page's refresh button. The readings panel lies on it, at its right.
//
// It holds these settings and reports what the user does with them; the
// window passes that on to the update cycle and the page view, and gives it
// the station's name from each record and the update's state.
class TopPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TopPanel(QWidget *parent);

    // The interval edits, as typed: minutes between updates and between
    // forecast refreshes, seconds between webcam refreshes.
    QString updateInterval() const;
    QString forecastInterval() const;
    QString webcamInterval() const;

    void setStations(const QStringList &names);
    void setPages(const QStringList &names);
    // Chooses a station from the program (no stationChosen).
    void selectStation(int index);
    int stationIndex() const;
    QString stationName() const;
    int pageIndex() const;

    void showStationName(const QString &name);
    // Off while an update waits for its record.
    void setUpdateEnabled(bool enabled);

    // Compact mode: without the interval edits, and over the whole client area.
    void setIntervalsShown(bool shown);
    void coverDownTo(int bottom);

Q_SIGNALS:
    void updateClicked();
    void pageRefreshClicked();
    // A pick by the user; choosing from code raises nothing.
    void stationChosen();
    void pageChosen();
    // Either page interval edit changed, by hand or by loading the settings.
    void refreshIntervalChanged();

private:
    QGroupBox *m_updateIntervalsGroup;
    QLabel *m_updateIntervalLabel, *m_updateIntervalUnit;
    QLabel *m_forecastIntervalLabel, *m_forecastIntervalUnit;
    QLabel *m_webcamIntervalLabel, *m_webcamIntervalUnit;
    NumberEdit *m_updateIntervalEdit, *m_forecastIntervalEdit, *m_webcamIntervalEdit;
    platform::UpDown *m_updateIntervalArrows, *m_forecastIntervalArrows, *m_webcamIntervalArrows;
    QGroupBox *m_sourcesGroup;
    platform::ElidingComboBox *m_stationCombo, *m_pageCombo;
    QToolButton *m_updateButton, *m_pageRefreshButton;
};
