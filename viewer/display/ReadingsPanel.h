#pragma once

#include "platform/ImageList.h"

#include <QFrame>
#include <QList>
#include <QStringList>
#include <optional>
#include <utility>

class QHelpEvent;
class QLabel;

namespace platform {
class Pie;
}

// The readings panel: the thermometer picture, the wind pie, and the reading's
// labels (temperature, wind, cloudiness, its age, when the program started).
// It shows what the window gives it from each record and the reading's
// state. The mouse moving over it goes, through the window, to compact mode,
// for which the window also moves and stretches it.
class ReadingsPanel : public QFrame
{
    Q_OBJECT
public:
    // Its designed size, and where it stands in its parent, one pixel above the top.
    static constexpr QSize kSize{182, 84};
    static constexpr int kTop = -1;

    explicit ReadingsPanel(QWidget *parent);

    // The field as received; the pictures only for a number.
    void showTemperature(const QString &field, std::optional<int> celsius);
    // The pie is hidden when there is no sector to draw.
    void showWind(const QString &wind, std::optional<std::pair<int, int>> sector);
    // The present weather stands where the cloudiness does, beside it when
    // both fit; "–" when the record gives neither.
    void showSky(const QString &cloudiness, const QString &presentWeather);
    // The seconds since the record came. Before the first record nothing
    // counts: the row says there is no reading yet.
    void showAge(qint64 seconds);
    // A stale reading's age turns to a warning colour.
    void showStale(bool stale);
    void showStartedAt(const QString &moment);
    // The reading's lines for a person (station, temperature, sky, wind,
    // when it was measured), the tooltip over the readings.
    void showReadingDetails(const QString &lines);
    // Why the last update failed, below the details; empty once a record came.
    void showUpdateProblem(const QString &text);
    QString updateProblem() const { return m_updateProblem; }
    // The warnings for the station's place, in the same tooltip below it.
    void showWarningLines(const QStringList &lines);

    // Compact mode: at the left edge, reaching to the client area's right
    // and bottom; then back at its own place and size.
    void enterCompactLayout();
    void stretchTo(int right, int bottom);
    void leaveCompactLayout();

Q_SIGNALS:
    void hovered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showReading(QLabel *value, const QString &text);
    void showThermometer();
    bool showShortenedReading(const QHelpEvent *event);
    void showHoverToolTip();

    // Each value label beside its caption, and the value's designed left edge.
    struct ReadingRow
    {
        QLabel *caption;
        QLabel *value;
        int valueLeft;
    };

    platform::ImageList m_thermometerPictures;
    // The picture shown, none before the first temperature.
    std::optional<int> m_thermometerLevel;
    QLabel *m_thermometerPicture;
    platform::Pie *m_windPie;
    QLabel *m_temperatureCaption, *m_temperatureLabel;
    QLabel *m_windCaption, *m_windLabel;
    QLabel *m_cloudinessCaption, *m_cloudinessLabel;
    QLabel *m_ageCaption, *m_ageLabel;
    QLabel *m_startedCaption, *m_startedLabel;
    QWidget *m_hoverArea;
    QList<ReadingRow> m_readingRows;
    bool m_shownStale = false;
    QString m_details;
    QString m_updateProblem;
    QStringList m_warningLines;
    // Its own sizes, from before compact mode stretched it.
    QSize m_designedSize, m_hoverSize;
};
