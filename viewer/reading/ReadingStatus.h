#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>

// What the tray tells besides the reading itself: whether an update runs or
// has failed, how old the reading is, and whether it is stale. The tooltip is
// composed here and nowhere else.
class ReadingStatus
{
public:
    enum class Update { Idle, Waiting, Failed };

    // The hint composed from the record; the last update succeeded.
    void recordArrived(const QString &hint);
    void updateStarted();
    void updateFailed(const QDateTime &at);

    Update update() const { return m_update; }

    // A failed last update, or a reading older than twice the update period
    // (an hour when periodic updates are off). Without a reading there is
    // nothing to be stale.
    bool isStale(std::optional<qint64> ageMs, std::optional<qint64> periodSeconds) const;

    // The hint of the last record (the program's name before any), and below
    // it, unless the reading is fresh and nothing runs, the state with the
    // reading's age.
    QString toolTip(std::optional<qint64> ageMs, bool stale) const;

private:
    QString m_hint = QStringLiteral("Ovzdušák2");
    Update m_update = Update::Idle;
    QDateTime m_failedAt;
};

// A reading's age for people: "před chvílí", "před 12 min", "před 3 h 5 min", "před 2 d 4 h".
QString ageText(qint64 ageMs);
