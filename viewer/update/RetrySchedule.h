#pragma once

#include <QObject>
#include <QtGlobal>
#include <optional>

class QTimer;

// Retries after failed updates: 1, 2, 4, 8 … minutes after each failure in a
// row, never further apart than the update period, and none when periodic
// updates are off. A success or offline mode ends the row.
class RetrySchedule : public QObject
{
    Q_OBJECT
public:
    explicit RetrySchedule(QObject *parent = nullptr);

    // The wait before the retry that follows the given failure in a row (from 1).
    static std::optional<qint64> delayMs(int failures, std::optional<qint64> periodSeconds);

    void updateFailed(std::optional<qint64> periodSeconds);
    void reset();
    bool isPending() const;

Q_SIGNALS:
    void due();

private:
    QTimer *m_timer;
    int m_failures = 0;
};
