#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <optional>

// What a record told, as the tooltips tell it to a person.
struct ReadingSummary
{
    QString station;
    QString reading; // "−1 °C, oblačno, slabé sněžení"
    QString wind;    // "vítr od západu, 270°, 3 m/s"
    // When the record came, as the status bar shows it: the last line of a
    // record that does not say when it was measured.
    QString received;
    std::optional<QDateTime> measuredAt;
    // How old a measurement may grow before the reading is stale: twice its
    // source's own interval.
    std::chrono::seconds measuredStaleAfter{0};
};

// What the tray tells besides the reading itself: whether an update runs or
// has failed, how old the reading is, and whether it is stale. The tooltip is
// composed here and nowhere else.
class ReadingStatus
{
public:
    enum class Update { Idle, Waiting, Failed };

    // The last update succeeded.
    void recordArrived(ReadingSummary summary);
    void updateStarted();
    // Why it failed goes on a line of its own below the state.
    void updateFailed(const QDateTime &at, const QString &reason);

    Update update() const { return m_update; }
    bool hasReading() const { return m_summary.has_value(); }

    // A failed last update, a reading older than twice the update period (an
    // hour when periodic updates are off), or one measured longer ago than
    // its source allows. Without a reading there is nothing to be stale.
    bool isStale(std::optional<qint64> ageMs, std::optional<qint64> periodSeconds, const QDateTime &now) const;

    // The station, what it measured, the wind, and when it was measured (or
    // when the record came): the first lines of the tray's and the readings'
    // tooltips. Before any record, the program's name and that there is none.
    QString readingLines(const QDateTime &now) const;
    // The reading's lines, and below them, unless the reading is fresh and
    // nothing runs, the state with the reading's age.
    QString toolTip(std::optional<qint64> ageMs, bool stale, const QDateTime &now) const;

private:
    std::optional<qint64> measuredAgeMs(const QDateTime &now) const;

    std::optional<ReadingSummary> m_summary;
    Update m_update = Update::Idle;
    QDateTime m_failedAt;
    QString m_failureReason;
};

// A reading's age for people: "před chvílí", "před 12 min", "před 3 h 5 min", "před 2 d 4 h".
QString ageText(qint64 ageMs);

// "Měřeno 5:30 (před 55 min)"; the date too when it was not today, and no age
// for a moment still to come.
QString measuredText(const QDateTime &measuredAt, const QDateTime &now);
